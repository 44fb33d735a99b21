#include "platform/startup/session_bus.h"

#include <QDBusConnection>
#include <QThread>

namespace zarvi::startup {

SessionBusAhead::SessionBusAhead() {
    // Qt takes the first thread that uses it for the main one: make sure that is this one.
    QThread::currentThread();
    connecting_ = std::thread([] { QDBusConnection::sessionBus(); });
}

SessionBusAhead::~SessionBusAhead() {
    connecting_.join();
}

} // namespace zarvi::startup
