#pragma once
// Writing a whole buffer to a descriptor: a write may take only part of it, or be interrupted
// by a signal before it took anything.

#include <cerrno>
#include <cstddef>

#include <sys/socket.h>
#include <unistd.h>

namespace zarvi::posix {

namespace detail {

// Calls `step(data, size)` (a write that returns what it took, or -1 with errno) until all
// is taken; false on an error, or with EIO when nothing more is taken.
template <typename Step> bool takeAll(const char* data, std::size_t size, Step step) {
    while (size > 0) {
        const ssize_t n = step(data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace detail

inline bool writeAll(int fd, const void* data, std::size_t size) {
    return detail::takeAll(static_cast<const char*>(data), size,
                           [fd](const char* p, std::size_t n) { return ::write(fd, p, n); });
}

// The same on a socket, without SIGPIPE when the other end has gone (EPIPE instead).
inline bool sendAll(int fd, const void* data, std::size_t size) {
    return detail::takeAll(
        static_cast<const char*>(data), size,
        [fd](const char* p, std::size_t n) { return ::send(fd, p, n, MSG_NOSIGNAL); });
}

} // namespace zarvi::posix
