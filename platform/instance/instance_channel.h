#pragma once
// Pieces shared by both ends of the hand-over: the wire messages, the start lock and the
// check of who is at the other end of a connection.

#include <QByteArray>
#include <QString>

namespace zarvi::instance::detail {

// A second start sends kWakeMessage; the first answers kWakeAnswer.
inline constexpr const char* kWakeMessage = "wake\n";
inline constexpr const char* kWakeAnswer = "ok\n";

// The lock that makes "is anyone listening? then I listen" one step across processes. Held by
// this process from acquireStartLock() until releaseStartLock() or its end.
void acquireStartLock(const QString& socketPath);
bool holdsStartLock();
void releaseStartLock();

// Whether the process at the other end of a connected local socket runs as our user.
bool peerIsSameUser(qintptr socketDescriptor);

// Removes `path` when it is a socket file that nobody listens on any more.
void removeStaleSocket(const QString& path);

} // namespace zarvi::instance::detail
