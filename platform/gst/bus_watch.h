#pragma once
// Delivers a pipeline's bus messages on the thread that made the watch, from Qt's event loop.
//
// The bus's poll descriptor is readable while messages wait; a QSocketNotifier on it wakes
// the loop, and the watch pops and hands over every waiting message. This works under any
// Qt event dispatcher, including the one without GLib (QT_NO_GLIB=1), where a GLib bus
// watch on the default main context would never run.

#include <QSocketNotifier>
#include <functional>
#include <memory>

#include <gst/gst.h>

#include "platform/gst/handles.h"

namespace zarvi::gst {

class BusWatch {
public:
    using Handler = std::function<void(GstMessage*)>;

    // Watches `bus` (the watch takes its own reference). The handler runs from the event
    // loop, never inside the call that posted the message; it may destroy the watch.
    BusWatch(GstBus* bus, Handler handler);
    ~BusWatch();
    BusWatch(const BusWatch&) = delete;
    BusWatch& operator=(const BusWatch&) = delete;

    // Hands over what waits on the bus now. For callers that wait in a loop of their own.
    void drain();

private:
    GstPtr<GstBus> bus_;
    Handler handler_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace zarvi::gst
