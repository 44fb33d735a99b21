#pragma once
// The first open made ready ahead of time (see prepareFirstOpen in mci.h): a worker thread
// starts GStreamer and the sound output and prerolls the pipeline of one file, which the
// engine's first open of that same file takes on.

#include <chrono>
#include <optional>
#include <string>

#include <gst/gst.h>

#include "platform/mci/gst_handles.h"
#include "platform/mci/steady_format.h"

namespace zarvi::mci {

// GStreamer, once per process, with the engine's choices of elements; false when it cannot
// start. Safe from any thread.
bool startGstreamer();

struct PreparedPipeline {
    GstPtr<GstElement> pipeline; // a playbin in PAUSED or, when `playing`, PLAYING
    SteadyFormat steady;         // its output's filter
    std::string output;          // the sound output's description
    bool playing = false;
};

// For the first open of `path` (as the command gave it), playing `uri`: the prepared pipeline
// when it is of that file, unchanged since it was examined, and ready within `bound`. Whatever
// the answer, nothing stays prepared after this call.
std::optional<PreparedPipeline> takePreparedOpen(const std::string& path, const std::string& uri,
                                                 std::chrono::milliseconds bound);

} // namespace zarvi::mci
