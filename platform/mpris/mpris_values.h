#pragma once
// The values the MPRIS interfaces carry, worked out from the player's state: status and loop
// names, the metadata of the current file, the MIME types of the accepted extensions, which
// URIs may be opened (local files and folders, network locations) and where a relative seek lands.
// Plain functions, no bus.

#include <QDBusObjectPath>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "platform/mpris/media_controls.h"

namespace zarvi::mpris {

QString statusName(Status status); // "Playing", "Paused", "Stopped"
QString loopStatusName(bool loop); // "Track" while the file repeats, "None" otherwise
// "Track" and "None" as a loop mode; any other name (a "Playlist" loop) is not one we have.
std::optional<bool> loopFromName(const QString& name);

// The id of the current file; each new current file takes the next generation, and
// generation 0 is the "no track" path clients know.
QDBusObjectPath trackPath(quint64 generation);
// mpris:trackid, and with a file xesam:url, xesam:title (the tag's, else the file name),
// mpris:length (microseconds, when known), the xesam fields its tags give (artist, album,
// trackNumber, genre, contentCreated) and mpris:artUrl: the picture itself for a still image,
// else the cover's file.
QVariantMap metadata(const Track& track, quint64 generation);

// The file:// URL of a local path, its bytes escaped (names need not be UTF-8).
QString fileUrl(const QString& path);

// The MIME types of files with these extensions, sorted, each once.
QStringList mimeTypesOf(const QStringList& extensions);

// The local path of a file:// URI naming an existing file or folder on this machine; nothing
// for any other scheme, another host, a relative or malformed URI, or a path that is not there.
std::optional<QString> openablePath(const QString& uri);

// What OpenUri opens: the path of a file:// URI naming an existing file or folder here, or a
// network location's URI as given, which the window mounts as it does one from the command
// line. Empty, with the reason, when the URI cannot be opened at all.
struct OpenTarget {
    QString target;
    QString refusal;
};
OpenTarget openTarget(const QString& uri);

// Where Seek(offset) takes the position: a place in the file in milliseconds (before the start
// is the start), or past its end, which moves to the next file.
struct SeekStep {
    bool nextFile = false;
    qint64 toMs = 0;
};
SeekStep seekBy(qint64 positionMs, qint64 offsetUs, qint64 lengthMs);

// SetPosition's place in milliseconds, or nothing when it lies outside the file.
std::optional<qint64> positionWithin(qint64 positionUs, qint64 lengthMs);

} // namespace zarvi::mpris
