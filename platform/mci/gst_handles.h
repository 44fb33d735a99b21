#pragma once
// The engine's names for the shared GLib and GStreamer handles.

#include "platform/gst/handles.h"

namespace zarvi::mci {

using gst::GCharPtr;
using gst::GErrorPtr;
using gst::GObjectPtr;
using gst::GstMiniPtr;
using gst::GstPtr;

} // namespace zarvi::mci
