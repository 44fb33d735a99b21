#pragma once
// Owning handles for GLib objects: GObjects, errors, strings and key files.

#include <memory>

#include <glib-object.h>
#include <glib.h>

namespace zarvi::glib {

struct GObjectUnref {
    void operator()(gpointer p) const {
        if (p) g_object_unref(p);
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
struct GKeyFileUnref {
    void operator()(GKeyFile* k) const {
        if (k) g_key_file_unref(k);
    }
};

template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;
using GCharPtr = std::unique_ptr<gchar, GFree>;
using GKeyFilePtr = std::unique_ptr<GKeyFile, GKeyFileUnref>;

} // namespace zarvi::glib
