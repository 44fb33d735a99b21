#pragma once
// Plain Unix stream sockets for the hand-over: the second start's blocking client with bounded
// waits, and the first instance's listening socket.

#include <QByteArray>
#include <QByteArrayView>

#include "platform/posix/fd.h"
#include <sys/types.h>

namespace zarvi::instance::detail {

// A socket connected to `path`, whose sends and receives (and the connect itself, while the
// listener's queue is full) wait at most `timeoutMs`. Empty with errno set when nobody
// answers: ENOENT or ECONNREFUSED when nobody listens there any more.
posix::Fd connectTo(const QByteArray& path, int timeoutMs);

// A non-blocking socket listening at `path`, which only its user may connect to. Empty with
// errno set (EADDRINUSE when something has that name).
posix::Fd listenAt(const QByteArray& path);

// Sends all of `bytes` on a blocking socket; false on an error or a timeout.
bool sendAll(int fd, QByteArrayView bytes);

// The user id of the process at the other end of a connected socket; -1 when unknown.
uid_t peerUid(int fd);

} // namespace zarvi::instance::detail
