#include "platform/gst/bus_watch.h"

#include <utility>

namespace zarvi::gst {

BusWatch::BusWatch(GstBus* bus, Handler handler)
    : bus_(GST_BUS(gst_object_ref(bus))), handler_(std::move(handler)) {
    GPollFD poll{};
    gst_bus_get_pollfd(bus_.get(), &poll);
    notifier_ = std::make_unique<QSocketNotifier>(qintptr(poll.fd), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { drain(); });
}

BusWatch::~BusWatch() {
    *alive_ = false;
}

void BusWatch::drain() {
    // The handler may destroy this watch: after each message, look whether it still stands
    // before touching a member again.
    // The local copies keep the handler and the bus valid while it runs.
    const std::shared_ptr<bool> alive = alive_;
    const Handler handler = handler_;
    const GstPtr<GstBus> bus(GST_BUS(gst_object_ref(bus_.get())));
    while (*alive) {
        GstMiniPtr<GstMessage> message(gst_bus_pop(bus.get()));
        if (!message) return;
        handler(message.get());
    }
}

} // namespace zarvi::gst
