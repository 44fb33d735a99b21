#include <QLocalSocket>

#include "platform/instance/instance.h"
#include "platform/instance/instance_channel.h"
#include "platform/settings/settings.h"

namespace zarvi::instance {

bool handOverToRunning(const QString& commandLine) {
    const QString path = socketPath();
    if (path.isEmpty()) return false;
    detail::acquireStartLock(path); // kept on a false return, until this start listens

    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(2000)) {
        const auto error = socket.error();
        if (error == QLocalSocket::ConnectionRefusedError ||
            error == QLocalSocket::ServerNotFoundError)
            detail::removeStaleSocket(path);
        return false;
    }
    // Someone listens: the election is over, and the next start may go ahead.
    detail::releaseStartLock();
    if (!detail::peerIsSameUser(socket.socketDescriptor())) {
        qWarning("zarvi: %s is held by another user; not handing over", qPrintable(path));
        return false;
    }

    // The path travels with the message, so starts racing each other cannot overwrite each
    // other's; "Open" is still written, before the message, for programs that look for it.
    if (!commandLine.isEmpty())
        settings::write(QStringLiteral("Options"), QStringLiteral("Open"), commandLine);
    socket.write(detail::wakeMessage(commandLine));
    socket.waitForBytesWritten(2000);
    // The answer only tells that the message was taken; a first instance that is too busy to
    // answer still gets it, and this start ends either way.
    socket.waitForReadyRead(2000);
    socket.disconnectFromServer();
    return true;
}

} // namespace zarvi::instance
