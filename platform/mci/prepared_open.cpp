#include "platform/mci/prepared_open.h"

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/gst/init.h"
#include "platform/mci/mci.h"
#include "platform/mci/media_open.h"
#include "platform/mci/pipeline_bound.h"
#include "platform/mci/player.h"
#include "platform/shell/local_name.h"
#include <sys/stat.h>

namespace zarvi::mci {
namespace {

// The worker's own wait for its preroll, and how long a prerolled pipeline waits for the word
// to play before it is given up.
constexpr auto kPrerollBound = std::chrono::seconds(3);
constexpr auto kPlayWait = std::chrono::seconds(10);

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The file a path names, as an open resolves it.
std::string keyOf(const std::string& path) {
    std::error_code ec;
    return path.empty() || path.find("://") != std::string::npos
               ? std::string()
               : std::filesystem::absolute(path, ec).lexically_normal().string();
}

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, st.st_size,
                        std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// Idle until prepareFirstOpen; Over once an open took the pipeline or it was given up (and a
// new round may start). While Starting the worker sets the pipeline playing; an open waits for
// that to end.
enum class Phase { Idle, Choosing, Building, Ready, Starting, Over };

struct Slot {
    std::mutex mutex;
    std::condition_variable changed;
    Phase phase = Phase::Idle;
    int round = 0;   // of prepareFirstOpen: a worker of an earlier round only ends its own work
    std::string key; // the chosen file's absolute path
    std::string uri; // what its pipeline plays
    std::optional<FileIdentity> identity;
    GstPtr<GstElement> pipeline;
    SteadyFormat steady;
    std::string output;
    bool playAllowed = false;
    bool playing = false;
};

Slot& slot() {
    static Slot* s = new Slot; // the worker may still run while statics are destroyed
    return *s;
}

// With the lock held: nothing is prepared any more. Returns the pipeline to retire outside the
// lock.
GstPtr<GstElement> endLocked(Slot& s) {
    s.phase = Phase::Over;
    s.changed.notify_all();
    return std::move(s.pipeline);
}

void retire(GstPtr<GstElement> pipeline) {
    if (pipeline) retirePipeline(std::move(pipeline));
}

GstPtr<GstElement> preroll(const ExaminedMedia& media, SteadyFormat& steady, std::string& output) {
    const PlayerSetup& setup = media.setup;
    if (setup.entries.size() != 1 || setup.video || !setup.soundfont.empty()) return {};
    GstPtr<GstElement> p = makePlaybin(setup.entries.front().uri, nullptr, &steady, output);
    if (!p) return {};
    const auto boundNs = std::chrono::nanoseconds(kPrerollBound).count();
    if (gst_element_set_state(p.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE ||
        gst_element_get_state(p.get(), nullptr, nullptr, GstClockTime(boundNs)) !=
            GST_STATE_CHANGE_SUCCESS) {
        retire(std::move(p));
        return {};
    }
    return p;
}

void work(const std::function<QString()>& firstFile, int round) {
    Slot& s = slot();
    const QString chosen = startGstreamer() ? firstFile() : QString();
    const std::string path = shell::encodeLocalName(chosen).toStdString();
    // Only what holds sound alone: a file that may hold video waits for its window.
    const std::string key = follower(path).uri.empty() ? std::string() : keyOf(path);
    {
        std::lock_guard lock(s.mutex);
        if (s.round != round || s.phase != Phase::Choosing) return;
        if (key.empty()) {
            endLocked(s);
            return;
        }
        s.key = key;
        s.phase = Phase::Building;
        s.changed.notify_all();
    }
    const std::optional<FileIdentity> identity = identityOf(path);
    ExaminedMedia media;
    SteadyFormat steady;
    std::string output;
    GstPtr<GstElement> p;
    if (identity && examineMedia(path, std::string(), media) == 0)
        p = preroll(media, steady, output);

    GstPtr<GstElement> starting;
    {
        std::unique_lock lock(s.mutex);
        const bool current = s.round == round && s.phase == Phase::Building;
        if (!current || !p) {
            if (current) endLocked(s);
            lock.unlock();
            retire(std::move(p));
            return;
        }
        s.uri = media.setup.entries.front().uri;
        s.identity = identity;
        s.output = output;
        s.steady = std::move(steady);
        s.pipeline = std::move(p);
        s.phase = Phase::Ready;
        s.changed.notify_all();
        s.changed.wait_for(lock, kPlayWait, [&s, round] {
            return s.round != round || s.phase != Phase::Ready || s.playAllowed;
        });
        if (s.round != round || s.phase != Phase::Ready) return; // taken, or given up
        if (!s.playAllowed) {
            GstPtr<GstElement> unused = endLocked(s);
            lock.unlock();
            retire(std::move(unused));
            return;
        }
        s.phase = Phase::Starting;
        starting.reset(GST_ELEMENT(gst_object_ref(s.pipeline.get())));
    }
    const bool playing =
        gst_element_set_state(starting.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    std::unique_lock lock(s.mutex);
    const bool current = s.round == round && s.phase == Phase::Starting;
    if (current && playing) {
        s.playing = true;
        s.phase = Phase::Ready;
        s.changed.notify_all();
        return;
    }
    // Given up while it was started: the pipeline is still in the slot only for this round.
    GstPtr<GstElement> unused = current ? endLocked(s) : std::move(starting);
    lock.unlock();
    retire(std::move(unused));
}

} // namespace

// MP3 goes to mpg123 rather than libav's decoder: same sound, and the process does not map all
// of libavcodec for a song (about half the peak memory).
bool startGstreamer() {
    static const bool ready = [] {
        if (!gst::ensureInitialized()) return false;
        if (GstPluginFeature* mpg123 =
                gst_registry_lookup_feature(gst_registry_get(), "mpg123audiodec")) {
            gst_plugin_feature_set_rank(mpg123, GST_RANK_PRIMARY + 1);
            gst_object_unref(mpg123);
        }
        return true;
    }();
    return ready;
}

void prepareFirstOpen(std::function<QString()> firstFile) {
    Slot& s = slot();
    int round = 0;
    {
        std::lock_guard lock(s.mutex);
        if (s.phase != Phase::Idle && s.phase != Phase::Over) return;
        round = ++s.round;
        s.phase = Phase::Choosing;
        s.key.clear();
        s.uri.clear();
        s.identity.reset();
        s.playAllowed = s.playing = false;
    }
    std::thread([firstFile = std::move(firstFile), round] { work(firstFile, round); }).detach();
}

void playPreparedOpen() {
    Slot& s = slot();
    std::lock_guard lock(s.mutex);
    s.playAllowed = true;
    s.changed.notify_all();
}

void dropPreparedOpen() {
    Slot& s = slot();
    std::unique_lock lock(s.mutex);
    if (s.phase == Phase::Idle || s.phase == Phase::Over) return;
    GstPtr<GstElement> unused = endLocked(s);
    lock.unlock();
    retire(std::move(unused));
}

std::optional<PreparedPipeline> takePreparedOpen(const std::string& path, const std::string& uri,
                                                 std::chrono::milliseconds bound) {
    Slot& s = slot();
    std::unique_lock lock(s.mutex);
    if (s.phase == Phase::Idle || s.phase == Phase::Over) return std::nullopt;
    // Only a file already chosen is waited for: a folder still read is not.
    const std::string key = keyOf(path);
    const bool same = s.phase != Phase::Choosing && !key.empty() && s.key == key;
    if (same)
        s.changed.wait_for(lock, bound,
                           [&s] { return s.phase == Phase::Ready || s.phase == Phase::Over; });
    std::optional<PreparedPipeline> taken;
    if (same && s.phase == Phase::Ready && s.uri == uri) {
        // The file is still the one examined, or the pipeline would play what it was.
        if (identityOf(key) == s.identity)
            taken =
                PreparedPipeline{std::move(s.pipeline), std::move(s.steady), s.output, s.playing};
    }
    GstPtr<GstElement> unused = endLocked(s);
    lock.unlock();
    retire(std::move(unused));
    return taken;
}

} // namespace zarvi::mci
