#pragma once
// GStreamer's one-time start, for every part of the program that builds pipelines.

namespace zarvi::gst {

// Initialises GStreamer once per process (thread-safe); false when it cannot start.
bool ensureInitialized();

} // namespace zarvi::gst
