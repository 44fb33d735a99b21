#include "platform/mpris/mpris_values.h"

#include <QMimeDatabase>
#include <algorithm>

#include "platform/shell/incoming_path.h"
#include "platform/shell/local_name.h"
#include <sys/stat.h>

namespace zarvi::mpris {

QString statusName(Status status) {
    switch (status) {
    case Status::Playing:
        return QStringLiteral("Playing");
    case Status::Paused:
        return QStringLiteral("Paused");
    case Status::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QString loopStatusName(bool loop) {
    return loop ? QStringLiteral("Track") : QStringLiteral("None");
}

std::optional<bool> loopFromName(const QString& name) {
    if (name == u"Track") return true;
    if (name == u"None") return false;
    return std::nullopt;
}

QDBusObjectPath trackPath(quint64 generation) {
    if (generation == 0)
        return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    return QDBusObjectPath(QStringLiteral("/org/zarvi/Zarvi/track/") + QString::number(generation));
}

QVariantMap metadata(const Track& track, quint64 generation) {
    QVariantMap m;
    if (track.path.isEmpty()) {
        m.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(trackPath(0)));
        return m;
    }
    m.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(trackPath(generation)));
    // The URL escapes the name's own bytes, which need not be UTF-8; the title is for reading.
    const QString url =
        QStringLiteral("file://") +
        QString::fromLatin1(shell::encodeLocalName(track.path).toPercentEncoding("/"));
    m.insert(QStringLiteral("xesam:url"), url);
    m.insert(QStringLiteral("xesam:title"),
             shell::readableName(track.path.mid(track.path.lastIndexOf(u'/') + 1)));
    if (track.lengthMs > 0)
        m.insert(QStringLiteral("mpris:length"), qlonglong(track.lengthMs) * 1000);
    if (track.image) m.insert(QStringLiteral("mpris:artUrl"), url);
    return m;
}

QStringList mimeTypesOf(const QStringList& extensions) {
    const QMimeDatabase db;
    QStringList types;
    for (const QString& extension : extensions)
        for (const QMimeType& type : db.mimeTypesForFileName(QStringLiteral("x.") + extension))
            types << type.name();
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    return types;
}

std::optional<QString> openablePath(const QString& uri) {
    const std::optional<QString> path = shell::localPathFromUri(uri);
    struct stat st {};
    if (!path || ::stat(shell::encodeLocalName(*path).constData(), &st) != 0) return std::nullopt;
    return path;
}

SeekStep seekBy(qint64 positionMs, qint64 offsetUs, qint64 lengthMs) {
    // Whole milliseconds toward zero: a small step back still steps back.
    const qint64 target = positionMs + offsetUs / 1000;
    if (target > lengthMs) return {true, 0};
    return {false, std::max<qint64>(target, 0)};
}

std::optional<qint64> positionWithin(qint64 positionUs, qint64 lengthMs) {
    if (positionUs < 0 || positionUs / 1000 > lengthMs) return std::nullopt;
    return positionUs / 1000;
}

} // namespace zarvi::mpris
