#pragma once
// Bounded waits on a pipeline. A state change towards READY or NULL, or a flushing seek, joins
// or takes the lock of the streaming threads; when one of them is stuck inside an element (a
// parser that spins, a sink that never returns), the call never returns either. These run the
// call on a helper thread and wait at most a bound, so the UI thread goes on; a pipeline that
// does not answer in time is left to its helper, which drops it whenever the call returns.

#include <chrono>
#include <functional>

#include <gst/gst.h>

#include "platform/mci/gst_handles.h"

namespace zarvi::mci {

inline constexpr std::chrono::milliseconds kPipelineBound{2000};

// Runs `work(pipeline)` on a helper thread holding its own reference; true when it returned
// within `bound`.
bool runBounded(GstElement* pipeline, std::function<void(GstElement*)> work,
                std::chrono::milliseconds bound = kPipelineBound);

// gst_element_set_state within the bound; false when the pipeline did not answer in time or
// the change failed outright is told apart by `result` (unset on time-out).
bool setStateBounded(GstElement* pipeline, GstState state, GstStateChangeReturn* result = nullptr,
                     std::chrono::milliseconds bound = kPipelineBound);

// Takes the pipeline to NULL and drops our reference. Waits at most `bound` (none when the
// pipeline is known not to answer); true when it reached NULL in that time.
bool retirePipeline(GstPtr<GstElement> pipeline, std::chrono::milliseconds bound = kPipelineBound);

} // namespace zarvi::mci
