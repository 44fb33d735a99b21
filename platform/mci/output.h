#pragma once
// The audio and video sinks of a pipeline: GStreamer's automatic sinks, or the overrides of
// ZARVI_AUDIO_SINK / ZARVI_VIDEO_SINK (platform/gst/sinks.h). Without a usable sound output
// audio goes to a clocked fakesink, so that play still runs in real time.

#include <string>

#include <gst/gst.h>

namespace zarvi::mci {

struct Sink {
    GstElement* element = nullptr; // floating reference, for playbin to take
    std::string description;       // what "info ... output" tells
};

Sink makeAudioSink();

// nullptr when no video sink is configured: the caller renders frames itself.
Sink makeConfiguredVideoSink();

// Records the one-time "no sound output" message (see takeOutputWarning in mci.h).
void noteNoSoundOutput(const std::string& why);

} // namespace zarvi::mci
