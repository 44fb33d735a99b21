#pragma once
// Owning handles for GStreamer objects, shared by every user of GStreamer, beside the GLib
// ones (platform/glib/handles.h) under the same names.

#include <memory>

#include <gst/gst.h>

#include "platform/glib/handles.h"

namespace zarvi::gst {

using glib::GCharPtr;
using glib::GErrorFree;
using glib::GErrorPtr;
using glib::GFree;
using glib::GObjectPtr;
using glib::GObjectUnref;

struct GstObjectUnref {
    void operator()(gpointer p) const {
        if (p) gst_object_unref(p);
    }
};
struct GstMiniObjectUnref {
    void operator()(gpointer p) const {
        if (p) gst_mini_object_unref(GST_MINI_OBJECT_CAST(p));
    }
};

template <typename T> using GstPtr = std::unique_ptr<T, GstObjectUnref>;
template <typename T> using GstMiniPtr = std::unique_ptr<T, GstMiniObjectUnref>;

// Takes ownership of a new element: sinks the floating reference GStreamer hands out.
inline GstPtr<GstElement> makeElement(const char* factory) {
    GstElement* element = gst_element_factory_make(factory, nullptr);
    if (element) gst_object_ref_sink(element);
    return GstPtr<GstElement>(element);
}

} // namespace zarvi::gst
