#pragma once
// The output overrides: ZARVI_AUDIO_SINK and ZARVI_VIDEO_SINK hold a GStreamer bin
// description ("fakesink sync=true", "pulsesink device=x") that replaces the automatic sink.
//
// One rule for both and for every pipeline: unset or blank means no override; a description
// that does not build (unknown element, bad syntax, only partly parsed) gives a clocked
// fakesink, so play keeps its real-time pace and the user's wish not to use the default
// output is kept, and a warning naming the variable is logged once per bad value.

#include <optional>
#include <string>

#include <gst/gst.h>

namespace zarvi::gst {

enum class Output { Audio, Video };

struct OverrideSink {
    GstElement* element = nullptr; // floating reference, for a bin or playbin to take
    std::string description;       // the variable's text, or "fakesink" when it was bad
    std::string error;             // why a bad description was refused; empty when it built
};

// The environment variable of an output: "ZARVI_AUDIO_SINK" or "ZARVI_VIDEO_SINK".
const char* overrideVariable(Output output);

// The override of `output`, or nothing when the variable is unset or blank.
std::optional<OverrideSink> overrideSink(Output output);

// A fakesink that consumes buffers at the clock's pace (floating reference).
GstElement* clockedFakeSink();

} // namespace zarvi::gst
