#pragma once
// Pieces shared by both ends of the hand-over: the wire messages, the start lock and the
// check of who is at the other end of a connection.

#include <QByteArray>
#include <QString>
#include <optional>

namespace zarvi::instance::detail {

// A second start sends one line: "wake\n" to raise the window only, or "open " + the command
// line's bytes in base64 + "\n". The first answers kWakeAnswer once it has taken the line.
// A bare "wake\n" from an older start means: the command line is in "Options"/"Open".
inline constexpr const char* kWakeMessage = "wake\n";
inline constexpr const char* kOpenPrefix = "open ";
inline constexpr const char* kWakeAnswer = "ok\n";
// Longest line a start may send: a base64 path of PATH_MAX bytes with room to spare.
inline constexpr qint64 kMaxMessage = 8192;

QByteArray wakeMessage(const QString& commandLine);
// The command line of a message line; nullopt when the line is none of ours.
struct Message {
    bool legacy = false; // a bare wake-up: read "Options"/"Open"
    QString commandLine;
};
std::optional<Message> parseMessage(const QByteArray& line);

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
