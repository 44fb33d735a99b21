#pragma once
// Qt connects to the session bus while the window is built (its menu bar asks for a global
// menu, its accessibility bridge looks for a screen reader), and the window waits for the
// connection: a few milliseconds, and more than ten when there is no bus and libdbus runs
// dbus-launch to find or start one. Connecting ahead, on a helper thread from the start of
// main, takes that off the way to the first paint.

#include <thread>

namespace zarvi::startup {

// Made in main before the QApplication, and kept until after it ends. Qt's later users of the
// session bus take this connection, waiting for it if it is not made yet (as they would for
// their own); at its end it waits for the helper thread, which by then has long finished
// unless the process ends at once (a start that hands its path over).
class SessionBusAhead {
public:
    SessionBusAhead();
    ~SessionBusAhead();
    SessionBusAhead(const SessionBusAhead&) = delete;
    SessionBusAhead& operator=(const SessionBusAhead&) = delete;

private:
    std::thread connecting_;
};

} // namespace zarvi::startup
