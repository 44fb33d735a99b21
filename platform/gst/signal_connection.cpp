#include "platform/gst/signal_connection.h"

#include <utility>

namespace zarvi::gst {

SignalConnection::SignalConnection(gpointer instance, const char* signal, GCallback callback,
                                   gpointer data) {
    if (!instance) return;
    id_ = g_signal_connect(instance, signal, callback, data);
    if (id_ != 0) instance_ = g_object_ref(instance);
}

SignalConnection::SignalConnection(SignalConnection&& other) noexcept
    : instance_(std::exchange(other.instance_, nullptr)), id_(std::exchange(other.id_, 0)) {}

SignalConnection& SignalConnection::operator=(SignalConnection&& other) noexcept {
    if (this != &other) {
        disconnect();
        instance_ = std::exchange(other.instance_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void SignalConnection::disconnect() {
    if (id_ != 0 && g_signal_handler_is_connected(instance_, id_))
        g_signal_handler_disconnect(instance_, id_);
    id_ = 0;
    if (instance_) g_object_unref(std::exchange(instance_, nullptr));
}

} // namespace zarvi::gst
