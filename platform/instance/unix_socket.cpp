#include "platform/instance/unix_socket.h"

#include <cerrno>
#include <cstring>

#include "platform/posix/write_all.h"
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>

namespace zarvi::instance::detail {
namespace {

// Fills `addr` with `path`; false (ENAMETOOLONG) when it does not fit.
bool address(const QByteArray& path, sockaddr_un& addr) {
    addr = {};
    addr.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof addr.sun_path || path.contains('\0')) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    return true;
}

} // namespace

posix::Fd connectTo(const QByteArray& path, int timeoutMs) {
    sockaddr_un addr;
    if (!address(path, addr)) return {};
    posix::Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return {};
    const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ::setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    int rc;
    do {
        rc = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) return {};
    return fd;
}

posix::Fd listenAt(const QByteArray& path) {
    sockaddr_un addr;
    if (!address(path, addr)) return {};
    posix::Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd) return {};
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) return {};
    // The folder is the user's own already; the mode and the peer check are the second line.
    if (::chmod(path.constData(), 0600) != 0 || ::listen(fd.get(), SOMAXCONN) != 0) {
        const int err = errno;
        ::unlink(path.constData());
        errno = err;
        return {};
    }
    return fd;
}

bool sendAll(int fd, QByteArrayView bytes) {
    return posix::sendAll(fd, bytes.data(), size_t(bytes.size()));
}

uid_t peerUid(int fd) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return uid_t(-1);
    return cred.uid;
}

} // namespace zarvi::instance::detail
