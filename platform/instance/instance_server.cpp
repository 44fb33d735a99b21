#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include "platform/instance/instance.h"
#include "platform/instance/instance_channel.h"
#include "platform/settings/settings.h"

namespace zarvi::instance {
namespace {

using detail::kMaxMessage;
// A connection that says nothing in this time is dropped.
constexpr int kIdleMs = 10000;

} // namespace

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::isListening() const {
    return server_ && server_->isListening();
}

bool InstanceServer::listen() {
    if (isListening()) return true;
    const QString path = socketPath();
    if (path.isEmpty()) {
        qWarning("zarvi: no private folder for the single-instance socket");
        detail::releaseStartLock();
        return false;
    }
    if (!detail::holdsStartLock()) {
        // Not preceded by handOverToRunning: make sure nobody listens before taking over.
        detail::acquireStartLock(path);
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(2000)) {
            probe.abort();
            detail::releaseStartLock();
            return false;
        }
        if (probe.error() == QLocalSocket::ConnectionRefusedError) detail::removeStaleSocket(path);
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::acceptConnections);
    const bool ok = server_->listen(path);
    if (!ok)
        qWarning("zarvi: cannot listen on %s: %s", qPrintable(path),
                 qPrintable(server_->errorString()));
    detail::releaseStartLock();
    return ok;
}

void InstanceServer::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is user-only already; the credentials check holds even if its mode or
        // folder were loosened.
        if (!detail::peerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        QTimer::singleShot(kIdleMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0) readMessage(socket);
    }
}

void InstanceServer::readMessage(QLocalSocket* socket) {
    const QPointer<QLocalSocket> guard(socket);
    while (guard && socket->canReadLine()) {
        const std::optional<detail::Message> message =
            detail::parseMessage(socket->readLine(kMaxMessage + 1));
        if (!message) continue;
        const QString open = QStringLiteral("Open");
        const QString section = QStringLiteral("Options");
        QString commandLine = message->commandLine;
        if (message->legacy) {
            // An older start left its path in the store only.
            commandLine = settings::read(section, open);
            if (!commandLine.isEmpty()) settings::remove(section, open);
        } else if (settings::read(section, open) == commandLine) {
            // The copy left for other programs has served; a newer one stays for its own start.
            settings::remove(section, open);
        }
        socket->write(detail::kWakeAnswer);
        socket->flush();
        arrived(commandLine);
    }
    if (guard && socket->bytesAvailable() > kMaxMessage) socket->abort();
}

void InstanceServer::arrived(const QString& commandLine) {
    held_.append(commandLine);
    // Never from inside the socket's own signal: a handler that runs an event loop could see
    // the socket deleted under the call that is reading it.
    if (delivering_) QTimer::singleShot(0, this, &InstanceServer::drain);
}

void InstanceServer::deliver() {
    delivering_ = true;
    drain();
}

void InstanceServer::drain() {
    // A handler may run an event loop in which more messages come: they queue behind the one
    // being handled and go out from the outermost call, in order.
    if (draining_) return;
    draining_ = true;
    while (!held_.isEmpty())
        Q_EMIT wakeUp(held_.takeFirst());
    draining_ = false;
}

} // namespace zarvi::instance
