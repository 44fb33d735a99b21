#include "platform/instance/instance_channel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/instance/instance.h"
#include "platform/shell/incoming_path.h"
#include "platform/shell/local_name.h"
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvi::instance {
namespace {

// Descriptor of the flock'ed lock file; -1 while not held. Closing it releases the lock, and
// so does the end of the process, however it ends.
int& startLockFd() {
    static int fd = -1;
    return fd;
}

// The holder only checks whether anyone listens and then listens itself, so the lock is
// never held for long; a start that waits this long has met a holder that hangs.
constexpr int kStartLockWaitMs = 5000;
// Polled at a fixed short interval, so the waiting starts follow each other closely.
constexpr auto kStartLockPoll = std::chrono::milliseconds(2);

// A folder we may put the socket in: a real folder (not a link), ours, that nobody else can
// add files to, and that we can write in (a read-only one cannot hold a socket);
// `exclusive` also forbids others to look inside.
bool isOurFolder(const QString& path, bool exclusive) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) return false;
    const mode_t forbidden = exclusive ? 077 : 022;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & forbidden) == 0 &&
           ::access(name.constData(), W_OK | X_OK) == 0;
}

// The socket's name in `folder`: the usual one unless something other than a socket of ours
// holds it (a folder or file made by hand or by another program, another user's socket), then
// the first free alternative.
QString socketIn(const QString& folder) {
    static std::atomic<bool> reported = false;
    const QString base = folder + QLatin1String("/zarvi-instance");
    for (int n = 1; n <= 9; ++n) {
        const QString candidate = n == 1 ? base : base + u'-' + QString::number(n);
        struct stat st {};
        if (::lstat(QFile::encodeName(candidate).constData(), &st) != 0) return candidate;
        const bool socket = S_ISSOCK(st.st_mode);
        if (socket && st.st_uid == ::geteuid()) return candidate;
        if (!reported.exchange(true))
            qWarning(socket ? "zarvi: %s is held by another user; single instance uses another "
                              "name beside it"
                            : "zarvi: %s is not a socket; single instance uses another name "
                              "beside it",
                     qPrintable(candidate));
    }
    return QString();
}

// The folder for the socket when the runtime folder cannot hold it.
QString fallbackFolder() {
    QString tmp = qEnvironmentVariable("TMPDIR");
    if (tmp.isEmpty() || !QDir::isAbsolutePath(tmp)) tmp = QStringLiteral("/tmp");
    return QDir::cleanPath(tmp) + QStringLiteral("/zarvi-%1").arg(::geteuid());
}

} // namespace

QString socketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isOurFolder(runtime, false))
        return socketIn(runtime);
    const QString folder = fallbackFolder();
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    if (isOurFolder(folder, true)) return socketIn(folder);
    return QString();
}

namespace detail {

QByteArray wakeMessage(const QString& commandLine) {
    if (commandLine.isEmpty()) return kWakeMessage;
    return kOpenPrefix + shell::encodeLocalName(commandLine).toBase64() + '\n';
}

std::optional<Message> parseMessage(const QByteArray& line) {
    if (line == kWakeMessage) return Message{true, QString()};
    const QByteArray prefix(kOpenPrefix);
    if (!line.startsWith(prefix) || !line.endsWith('\n')) return std::nullopt;
    const QByteArray encoded = line.mid(prefix.size(), line.size() - prefix.size() - 1);
    const auto decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    const std::optional<QString> path = shell::localPathFromBytes(decoded.decoded);
    if (!path) return std::nullopt;
    return Message{false, *path};
}

void acquireStartLock(const QString& socketPath) {
    int& held = startLockFd();
    if (held >= 0) return;
    const QByteArray name = QFile::encodeName(socketPath + QLatin1String(".lock"));
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        qWarning("zarvi: cannot open the single-instance lock %s", name.constData());
        return;
    }
    const QDeadlineTimer deadline(kStartLockWaitMs);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
            qWarning("zarvi: the single-instance lock %s is busy; starting without it",
                     name.constData());
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(kStartLockPoll);
    }
    held = fd;
}

bool holdsStartLock() {
    return startLockFd() >= 0;
}

void releaseStartLock() {
    int& held = startLockFd();
    if (held >= 0) ::close(held);
    held = -1;
}

bool peerIsSameUser(qintptr socketDescriptor) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::geteuid();
}

void removeStaleSocket(const QString& path) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(name.constData());
}

} // namespace detail
} // namespace zarvi::instance
