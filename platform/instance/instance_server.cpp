#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>

#include "platform/instance/instance.h"
#include "platform/instance/instance_channel.h"
#include "platform/instance/unix_socket.h"
#include "platform/settings/settings.h"
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvi::instance {
namespace {

using detail::kMaxMessage;
// A start sends its line at once: a connection that says nothing for this long is closed.
constexpr int kIdleMs = 1000;
// Connections open at once. A start's line is there as soon as it is accepted, so when more
// come the oldest open one, which has said nothing yet, gives way: a flood of idle connections
// costs neither memory nor time, and real starts are still served.
constexpr int kMaxConnections = 32;
constexpr int kProbeWaitMs = 2000;

} // namespace

// One accepted connection: its descriptor, what it has sent so far, and its idle bound.
class InstanceServer::Connection : public QObject {
public:
    Connection(int fd, InstanceServer& server) : QObject(&server), fd_(fd), server_(server) {
        notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &Connection::readable);
        idle_.setSingleShot(true);
        connect(&idle_, &QTimer::timeout, this, &Connection::close);
        idle_.start(kIdleMs);
    }
    ~Connection() override { ::close(fd_); }

    void readable() {
        char chunk[4096];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
        if (n <= 0) {
            close();
            return;
        }
        buffer_.append(chunk, n);
        qsizetype end;
        while (!closed_ && (end = buffer_.indexOf('\n')) >= 0) {
            const QByteArray line = buffer_.left(end + 1);
            buffer_.remove(0, end + 1);
            server_.handleLine(*this, line);
        }
        if (buffer_.size() > kMaxMessage) close();
    }

    void answer() {
        // A few bytes on a fresh socket: they fit, and a peer that reads nothing cannot hold us.
        (void)::send(fd_, detail::kWakeAnswer, std::strlen(detail::kWakeAnswer),
                     MSG_NOSIGNAL | MSG_DONTWAIT);
        idle_.start(kIdleMs);
    }

    void close() {
        if (closed_) return;
        closed_ = true;
        notifier_->setEnabled(false);
        idle_.stop();
        server_.closed(this);
        deleteLater();
    }

private:
    int fd_;
    InstanceServer& server_;
    QSocketNotifier* notifier_;
    QTimer idle_;
    QByteArray buffer_;
    bool closed_ = false;
};

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {}

InstanceServer::~InstanceServer() {
    if (listener_ < 0) return;
    ::close(listener_);
    // Only the socket file this server made: a newer instance may have replaced it.
    struct stat st {};
    if (::lstat(boundPath_.constData(), &st) == 0 && st.st_dev == boundDevice_ &&
        st.st_ino == boundInode_)
        ::unlink(boundPath_.constData());
}

bool InstanceServer::isListening() const {
    return listener_ >= 0;
}

bool InstanceServer::listen() {
    if (isListening()) return true;
    const QString path = socketPath();
    if (path.isEmpty()) {
        qWarning("zarvi: no private folder for the single-instance socket");
        detail::releaseStartLock();
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    if (!detail::holdsStartLock()) {
        // Not preceded by handOverToRunning: make sure nobody listens before taking over.
        detail::acquireStartLock(path);
        const posix::Fd probe = detail::connectTo(name, kProbeWaitMs);
        if (probe) {
            if (!detail::peerIsSameUser(probe.get()))
                qWarning("zarvi: %s is held by another user", name.constData());
            detail::releaseStartLock();
            return false;
        }
        if (errno == ECONNREFUSED) detail::removeStaleSocket(path);
    }
    posix::Fd listener = detail::listenAt(name);
    if (!listener) {
        qWarning("zarvi: cannot listen on %s: %s", name.constData(), std::strerror(errno));
        detail::releaseStartLock();
        return false;
    }
    struct stat st {};
    ::lstat(name.constData(), &st);
    boundPath_ = name;
    boundDevice_ = st.st_dev;
    boundInode_ = st.st_ino;
    listener_ = listener.release();
    acceptor_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(acceptor_, &QSocketNotifier::activated, this, &InstanceServer::acceptConnections);
    detail::releaseStartLock();
    return true;
}

void InstanceServer::acceptConnections() {
    // A bounded batch per wake-up, so a flood leaves the window its turn; the notifier fires
    // again while more wait.
    for (int batch = 0; batch < kMaxConnections; ++batch) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return; // EAGAIN: none waiting; anything else: again at the next activation
        }
        // The socket is user-only already; the credentials check holds even if its mode or
        // folder were loosened.
        if (!detail::peerIsSameUser(fd)) {
            ::close(fd);
            continue;
        }
        if (open_.size() >= kMaxConnections) open_.first()->close();
        auto* connection = new Connection(fd, *this);
        open_.append(connection);
        connection->readable(); // a start's line is usually there already
    }
}

void InstanceServer::closed(Connection* connection) {
    open_.removeOne(connection);
}

void InstanceServer::handleLine(Connection& connection, const QByteArray& line) {
    const std::optional<detail::Message> message = detail::parseMessage(line);
    if (!message) return;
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
    connection.answer();
    arrived(commandLine);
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
