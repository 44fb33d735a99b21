#pragma once
// What a media file's tags say about it: the fields players show, and its cover picture.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zarvi::tags {

struct TrackTags {
    QString title;
    QStringList artists;
    QString album;
    int trackNumber = 0; // 0: not given
    int year = 0;        // 0: not given
    QStringList genres;

    // The picture embedded in the file, as its bytes and MIME type ("image/jpeg").
    QByteArray picture;
    QString pictureMime;

    // The cover as a local file: the embedded picture stored in the art cache, or else a
    // cover.*, folder.* or front.* beside the file. Empty when there is none.
    QString artPath;
    bool artEmbedded = false; // artPath holds the embedded picture
    qint64 artBytes = 0;      // the size of the embedded picture

    bool hasText() const {
        return !title.isEmpty() || !artists.isEmpty() || !album.isEmpty() || trackNumber > 0 ||
               year > 0 || !genres.isEmpty();
    }
    bool isEmpty() const { return !hasText() && artPath.isEmpty(); }
    bool operator==(const TrackTags&) const = default;
};

} // namespace zarvi::tags
