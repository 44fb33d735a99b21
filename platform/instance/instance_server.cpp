#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include "platform/instance/instance.h"
#include "platform/instance/instance_channel.h"

namespace zarvi::instance {
namespace {

// Longest line a client may send; anything longer is not one of ours.
constexpr qint64 kMaxMessage = 64;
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
        const QByteArray line = socket->readLine(kMaxMessage + 1);
        if (line != detail::kWakeMessage) continue;
        // Answer only after the handlers ran: the second start holds the start lock until
        // the answer, so the next start cannot replace "Open" before it was taken.
        Q_EMIT wakeUp();
        if (guard) {
            socket->write(detail::kWakeAnswer);
            socket->flush();
        }
    }
    if (guard && socket->bytesAvailable() > kMaxMessage) socket->abort();
}

} // namespace zarvi::instance
