#include "platform/mci/pipeline_bound.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace zarvi::mci {
namespace {

struct Outcome {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
};

} // namespace

bool runBounded(GstElement* pipeline, std::function<void(GstElement*)> work,
                std::chrono::milliseconds bound) {
    auto outcome = std::make_shared<Outcome>();
    GstPtr<GstElement> own(GST_ELEMENT(gst_object_ref(pipeline)));
    std::thread([outcome, work = std::move(work), own = std::move(own)]() mutable {
        work(own.get());
        own.reset(); // the last reference of a retired pipeline goes here, off the UI thread
        std::lock_guard lock(outcome->mutex);
        outcome->finished = true;
        outcome->done.notify_all();
    }).detach();
    std::unique_lock lock(outcome->mutex);
    return outcome->done.wait_for(lock, bound, [&] { return outcome->finished; });
}

bool setStateBounded(GstElement* pipeline, GstState state, GstStateChangeReturn* result,
                     std::chrono::milliseconds bound) {
    auto answer = std::make_shared<GstStateChangeReturn>(GST_STATE_CHANGE_FAILURE);
    const bool inTime = runBounded(
        pipeline, [answer, state](GstElement* p) { *answer = gst_element_set_state(p, state); },
        bound);
    // The helper wrote `answer` before it signalled; after a time-out it is not read.
    if (inTime && result) *result = *answer;
    return inTime;
}

bool retirePipeline(GstPtr<GstElement> pipeline, std::chrono::milliseconds bound) {
    if (!pipeline) return true;
    GstElement* p = pipeline.get();
    // The helper holds its own reference; ours goes now, so the helper's is the last.
    return runBounded(
        p, [](GstElement* e) { gst_element_set_state(e, GST_STATE_NULL); }, bound);
}

} // namespace zarvi::mci
