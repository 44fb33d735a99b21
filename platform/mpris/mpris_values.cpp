#include "platform/mpris/mpris_values.h"

#include <QMimeDatabase>
#include <algorithm>

#include "platform/shell/incoming_path.h"
#include "platform/shell/local_name.h"
#include "platform/shell/location.h"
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
    const QString url = fileUrl(track.path);
    m.insert(QStringLiteral("xesam:url"), url);
    // The title is for reading: the tag's, or the file's name.
    m.insert(QStringLiteral("xesam:title"),
             !track.title.isEmpty()
                 ? track.title
                 : shell::readableName(track.path.mid(track.path.lastIndexOf(u'/') + 1)));
    if (track.lengthMs > 0)
        m.insert(QStringLiteral("mpris:length"), qlonglong(track.lengthMs) * 1000);
    if (!track.artists.isEmpty()) m.insert(QStringLiteral("xesam:artist"), track.artists);
    if (!track.album.isEmpty()) m.insert(QStringLiteral("xesam:album"), track.album);
    if (track.trackNumber > 0) m.insert(QStringLiteral("xesam:trackNumber"), track.trackNumber);
    if (!track.genres.isEmpty()) m.insert(QStringLiteral("xesam:genre"), track.genres);
    // A date and time in ISO 8601's extended form; tags give the year only.
    if (track.year > 0)
        m.insert(QStringLiteral("xesam:contentCreated"),
                 QStringLiteral("%1-01-01T00:00:00").arg(track.year, 4, 10, QLatin1Char('0')));
    if (track.image)
        m.insert(QStringLiteral("mpris:artUrl"), url);
    else if (!track.artPath.isEmpty())
        m.insert(QStringLiteral("mpris:artUrl"), fileUrl(track.artPath));
    return m;
}

QString fileUrl(const QString& path) {
    return QStringLiteral("file://") +
           QString::fromLatin1(shell::encodeLocalName(path).toPercentEncoding("/"));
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

OpenTarget openTarget(const QString& uri) {
    if (const std::optional<QString> path = openablePath(uri)) return {*path, {}};
    if (shell::isLocationUri(uri)) {
        const QString refusal = shell::locationRefusal(uri);
        if (refusal.isEmpty()) return {uri, {}};
        return {{}, QStringLiteral("Cannot open %1: %2").arg(uri, refusal)};
    }
    return {{},
            QStringLiteral("Only existing local files and folders (file:// URIs) and network "
                           "locations can be opened: ") +
                uri};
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
