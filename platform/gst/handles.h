#pragma once
// Owning handles for GLib and GStreamer objects, shared by every user of GStreamer.

#include <memory>

#include <glib-object.h>
#include <gst/gst.h>

namespace zarvi::gst {

struct GstObjectUnref {
    void operator()(gpointer p) const {
        if (p) gst_object_unref(p);
    }
};
struct GObjectUnref {
    void operator()(gpointer p) const {
        if (p) g_object_unref(p);
    }
};
struct GstMiniObjectUnref {
    void operator()(gpointer p) const {
        if (p) gst_mini_object_unref(GST_MINI_OBJECT_CAST(p));
    }
};
struct GErrorFree {
    void operator()(GError* e) const {
        if (e) g_error_free(e);
    }
};
struct GFree {
    void operator()(gpointer p) const { g_free(p); }
};

template <typename T> using GstPtr = std::unique_ptr<T, GstObjectUnref>;
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;
template <typename T> using GstMiniPtr = std::unique_ptr<T, GstMiniObjectUnref>;
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;
using GCharPtr = std::unique_ptr<gchar, GFree>;

// Takes ownership of a new element: sinks the floating reference GStreamer hands out.
inline GstPtr<GstElement> makeElement(const char* factory) {
    GstElement* element = gst_element_factory_make(factory, nullptr);
    if (element) gst_object_ref_sink(element);
    return GstPtr<GstElement>(element);
}

} // namespace zarvi::gst
