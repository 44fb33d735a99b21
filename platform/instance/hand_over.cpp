#include <QFile>
#include <cerrno>

#include "platform/instance/instance.h"
#include "platform/instance/instance_channel.h"
#include "platform/instance/unix_socket.h"
#include "platform/settings/settings.h"
#include <sys/socket.h>
#include <unistd.h>

namespace zarvi::instance {
namespace {
constexpr int kWaitMs = 2000;
}

bool handOverToRunning(const QString& commandLine) {
    const QString path = socketPath();
    if (path.isEmpty()) return false;
    detail::acquireStartLock(path); // kept on a false return, until this start listens

    const posix::Fd socket = detail::connectTo(QFile::encodeName(path), kWaitMs);
    if (!socket) {
        if (errno == ECONNREFUSED || errno == ENOENT) detail::removeStaleSocket(path);
        return false;
    }
    // Someone listens: the election is over, and the next start may go ahead.
    detail::releaseStartLock();
    if (!detail::peerIsSameUser(socket.get())) {
        qWarning("zarvi: %s is held by another user; not handing over", qPrintable(path));
        return false;
    }

    // The path travels with the message, so starts racing each other cannot overwrite each
    // other's; "Open" is still written, before the message, for programs that look for it.
    if (!commandLine.isEmpty())
        settings::write(QStringLiteral("Options"), QStringLiteral("Open"), commandLine);
    if (!detail::sendAll(socket.get(), detail::wakeMessage(commandLine))) return true;
    // The answer only tells that the message was taken; a first instance that is too busy to
    // answer still gets it, and this start ends either way.
    char answer[8];
    while (::recv(socket.get(), answer, sizeof answer, 0) < 0 && errno == EINTR) {
    }
    return true;
}

} // namespace zarvi::instance
