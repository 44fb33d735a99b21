#pragma once
// A GObject signal connection that ends with its owner: the destructor disconnects the
// handler, so a callback never reaches an object that is gone.

#include <glib-object.h>

namespace zarvi::gst {

class SignalConnection {
public:
    SignalConnection() = default;
    // Connects `callback` to `signal` of `instance` with `data`; holds a reference to
    // `instance` until disconnected.
    SignalConnection(gpointer instance, const char* signal, GCallback callback, gpointer data);
    ~SignalConnection() { disconnect(); }

    SignalConnection(SignalConnection&& other) noexcept;
    SignalConnection& operator=(SignalConnection&& other) noexcept;
    SignalConnection(const SignalConnection&) = delete;
    SignalConnection& operator=(const SignalConnection&) = delete;

    // A handler running on another thread may still be inside the callback: stop the
    // streaming threads (state NULL) before disconnecting from their elements.
    void disconnect();
    bool connected() const { return id_ != 0; }

private:
    gpointer instance_ = nullptr;
    gulong id_ = 0;
};

} // namespace zarvi::gst
