#pragma once
// Tagged media files made at test time with ffmpeg's metadata options: MP3 with ID3v2, FLAC
// with Vorbis comments, Opus, M4A, each with the same fields and (on request) an embedded
// picture, the picture's bytes copied into the file as they are.

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace zarvi::testing {

struct Tagging {
    QString title = QStringLiteral("Blue in Green");
    QString artist = QStringLiteral("Miles Davis");
    QString album = QStringLiteral("Kind of Blue");
    int track = 3;
    int year = 1959;
    QString genre = QStringLiteral("Jazz");
};

inline bool runFfmpeg(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-v", "error", "-y"} + args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A small red PNG; its bytes.
inline QByteArray writeCoverPng(const QString& path, int side = 16) {
    if (!runFfmpeg({"-f", "lavfi", "-i", QStringLiteral("color=c=red:s=%1x%1").arg(side),
                    "-frames:v", "1", path}))
        return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The METADATA_BLOCK_PICTURE comment of Ogg files (a FLAC picture block in base64): ffmpeg
// writes it as any other comment.
inline QString oggPictureComment(const QByteArray& png) {
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    const QByteArray mime("image/png");
    out << quint32(3) << quint32(mime.size());
    out.writeRawData(mime.constData(), int(mime.size()));
    out << quint32(0) << quint32(16) << quint32(16) << quint32(24) << quint32(0)
        << quint32(png.size());
    out.writeRawData(png.constData(), int(png.size()));
    return QString::fromLatin1(block.toBase64());
}

// A second of tone, its codec and container chosen by the ending of `path` (mp3, flac, opus,
// m4a), tagged with `t`, with `picture` embedded as the front cover when it is given.
inline bool writeTagged(const QString& path, const Tagging& t, const QString& picture = {},
                        int milliseconds = 1000) {
    const QString ending = QFileInfo(path).suffix().toLower();
    QStringList args{"-f", "lavfi", "-i",
                     QStringLiteral("sine=frequency=440:duration=%1").arg(milliseconds / 1000.0)};
    const bool attach = !picture.isEmpty() && ending != u"opus";
    if (attach)
        args << "-i" << picture << "-map"
             << "0"
             << "-map"
             << "1"
             << "-c:v"
             << "copy"
             << "-disposition:v"
             << "attached_pic";
    if (ending == u"mp3")
        args << "-c:a"
             << "libmp3lame"
             << "-id3v2_version"
             << "3";
    if (ending == u"flac")
        args << "-c:a"
             << "flac";
    if (ending == u"opus")
        args << "-c:a"
             << "libopus";
    if (ending == u"m4a")
        args << "-c:a"
             << "aac";
    auto meta = [&args](const QString& key, const QString& value) {
        args << "-metadata" << key + u'=' + value;
    };
    meta("title", t.title);
    meta("artist", t.artist);
    meta("album", t.album);
    meta("track", QString::number(t.track));
    meta("date", QString::number(t.year));
    meta("genre", t.genre);
    if (!picture.isEmpty() && ending == u"opus") {
        QFile f(picture);
        if (!f.open(QIODevice::ReadOnly)) return false;
        meta("METADATA_BLOCK_PICTURE", oggPictureComment(f.readAll()));
    }
    return runFfmpeg(args << path);
}

} // namespace zarvi::testing
