#include "tests/e2e/media_fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <cmath>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace zarvi::e2e {

bool writeTone(const QString& path, int hz, int milliseconds) {
    const int samples = 44100 * milliseconds / 1000;
    QProcess gst;
    gst.start(QStringLiteral("gst-launch-1.0"),
              {QStringLiteral("-q"), QStringLiteral("audiotestsrc"), QStringLiteral("wave=sine"),
               QStringLiteral("freq=%1").arg(hz), QStringLiteral("volume=0.5"),
               QStringLiteral("samplesperbuffer=441"),
               QStringLiteral("num-buffers=%1").arg((samples + 440) / 441), QStringLiteral("!"),
               QStringLiteral("audio/x-raw,format=S16LE,channels=1,rate=44100"),
               QStringLiteral("!"), QStringLiteral("wavenc"), QStringLiteral("!"),
               QStringLiteral("filesink"), QStringLiteral("location=") + path});
    return gst.waitForFinished(30000) && gst.exitCode() == 0 && QFile::exists(path);
}

namespace {

void putVarLen(QByteArray& out, quint32 value) {
    QByteArray bytes;
    bytes.prepend(char(value & 0x7F));
    while (value >>= 7)
        bytes.prepend(char((value & 0x7F) | 0x80));
    out += bytes;
}

void putBE(QByteArray& out, quint32 value, int width) {
    for (int i = width - 1; i >= 0; --i)
        out += char((value >> (8 * i)) & 0xFF);
}

} // namespace

bool writeMidi(const QString& path, int note, int milliseconds) {
    // 480 ticks per quarter at the default 120 beats a minute: 960 ticks a second.
    const quint32 ticks = quint32(milliseconds) * 960 / 1000;
    QByteArray track;
    putVarLen(track, 0);
    track += QByteArray("\xC0\x13", 2); // program 19, an organ: it sounds until released
    putVarLen(track, 0);
    track += char(0x90);
    track += char(note);
    track += char(100);
    putVarLen(track, ticks);
    track += char(0x80);
    track += char(note);
    track += char(0);
    putVarLen(track, 0);
    track += QByteArray("\xFF\x2F\x00", 3);

    QByteArray file("MThd");
    putBE(file, 6, 4);
    putBE(file, 0, 2);   // format 0
    putBE(file, 1, 2);   // one track
    putBE(file, 480, 2); // ticks per quarter note
    file += "MTrk";
    putBE(file, quint32(track.size()), 4);
    file += track;

    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
}

bool writeImage(const QString& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 8)
            image.setPixel(x, y, qRgb(250, 200, 40));
    return image.save(path); // the format follows the extension
}

QString captureSinkDescription(int fd) {
    return QStringLiteral("audioconvert ! audioresample ! "
                          "audio/x-raw,format=S16LE,channels=1,rate=%1 ! fdsink fd=%2 sync=true")
        .arg(kCaptureRate)
        .arg(fd);
}

QVector<qint16> readCapture(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = in.readAll();
    QVector<qint16> samples(bytes.size() / 2);
    for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i] = qint16(quint8(bytes[2 * i]) | (quint8(bytes[2 * i + 1]) << 8));
    return samples;
}

QVector<ToneRun> toneRuns(const QVector<qint16>& samples) {
    constexpr int chunk = kCaptureRate / 20; // 50 ms
    QVector<ToneRun> runs;
    for (qsizetype start = 0; start + chunk <= samples.size(); start += chunk) {
        double energy = 0;
        int crossings = 0;
        for (qsizetype i = start; i < start + chunk; ++i) {
            energy += double(samples[i]) * samples[i];
            if (i > start && ((samples[i - 1] < 0) != (samples[i] < 0))) ++crossings;
        }
        const double rms = std::sqrt(energy / chunk);
        const int hz = rms < 300 ? 0 : crossings * 10; // two crossings a period, 20 chunks a second
        if (!runs.isEmpty()) {
            ToneRun& last = runs.last();
            const bool same = (hz == 0 && last.hz == 0) ||
                              (hz != 0 && last.hz != 0 && std::abs(hz - last.hz) <= last.hz / 10);
            if (same) {
                last.milliseconds += 50;
                continue;
            }
        }
        runs.push_back({hz, 50});
    }
    return runs;
}

QString describe(const QVector<ToneRun>& runs) {
    QStringList parts;
    for (const ToneRun& r : runs)
        parts << QStringLiteral("%1Hz %2ms").arg(r.hz).arg(r.milliseconds);
    return parts.join(QStringLiteral(", "));
}

Capture::Capture(const QString& path) : path_(path) {
    fd_ =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    qputenv("ZARVI_AUDIO_SINK", captureSinkDescription(fd_).toUtf8());
}

Capture::~Capture() {
    if (fd_ >= 0) ::close(fd_);
}

int Capture::heardMs() const {
    return int(QFileInfo(path_).size() / 2 * 1000 / kCaptureRate);
}

QVector<ToneRun> Capture::runs() const {
    return toneRuns(readCapture(path_));
}

} // namespace zarvi::e2e
