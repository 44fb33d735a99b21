#pragma once
// Keeps one sound output format across the streams of a pipeline. A real output opens a new
// stream of the sound server when the format changes (about 100 ms of sound lost at the
// join), so once the first stream's format is settled, the files that follow it are converted
// to that format instead: a MIDI file (float stereo) after a mono wave, a 48 kHz file after a
// 44.1 kHz one.

#include <gst/gst.h>

#include "platform/mci/gst_handles.h"

namespace zarvi::mci {

class SteadyFormat {
public:
    // A bin of a caps filter before `sink` (which it takes), floating, for playbin's
    // audio-sink. The first format is the source's own, in two channels at least, so that a
    // stereo file after a mono one keeps its stereo.
    GstElement* wrap(GstElement* sink);
    // The next stream settles the format anew. Only while no stream flows (READY or below).
    void release();

private:
    static GstPadProbeReturn onEvent(GstPad* pad, GstPadProbeInfo* info, gpointer filter);
    GstPtr<GstElement> filter_;
};

} // namespace zarvi::mci
