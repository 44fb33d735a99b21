#include "platform/instance/instance_channel.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <memory>

#include "platform/instance/instance.h"
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvi::instance {
namespace {

std::unique_ptr<QLockFile>& startLock() {
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

// A folder we may put the socket in: a real folder (not a link), ours, that nobody else can
// add files to; `exclusive` also forbids others to look inside.
bool isOurFolder(const QString& path, bool exclusive) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    const mode_t forbidden = exclusive ? 077 : 022;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & forbidden) == 0;
}

} // namespace

QString socketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isOurFolder(runtime, false))
        return runtime + QLatin1String("/zarvi-instance");
    const QString folder = QStringLiteral("/tmp/zarvi-%1").arg(::geteuid());
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    if (isOurFolder(folder, true)) return folder + QLatin1String("/zarvi-instance");
    return QString();
}

namespace detail {

void acquireStartLock(const QString& socketPath) {
    auto& lock = startLock();
    if (lock) return;
    lock = std::make_unique<QLockFile>(socketPath + QLatin1String(".lock"));
    // A start that waits this long behind another has lost nothing by going on unlocked.
    if (!lock->tryLock(10000)) {
        qWarning("zarvi: the single-instance lock %s is busy; starting without it",
                 qPrintable(socketPath + QLatin1String(".lock")));
        lock.reset();
    }
}

bool holdsStartLock() {
    return startLock() != nullptr;
}

void releaseStartLock() {
    startLock().reset();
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
