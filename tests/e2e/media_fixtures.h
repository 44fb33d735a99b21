#pragma once
// Media files generated for the end-to-end tests, and the analysis of what the capturing
// audio sink received.

#include <QString>
#include <QVector>

namespace zarvi::e2e {

// A mono 16-bit 44.1 kHz wave file of a sine tone, written by GStreamer's test source.
bool writeTone(const QString& path, int hz, int milliseconds);

// A one-track MIDI file holding a single note (key `note`, `milliseconds` long).
bool writeMidi(const QString& path, int note, int milliseconds);

// A picture (format by the extension) of the given size.
bool writeImage(const QString& path, int width, int height);

// The capturing sink: audio converted to mono 16-bit 8 kHz and appended, raw, to the file
// descriptor `fd` in real time. Pause and stop therefore show as missing audio, not silence.
QString captureSinkDescription(int fd);
inline constexpr int kCaptureRate = 8000;

QVector<qint16> readCapture(const QString& path);

// A stretch of captured audio with one dominant pitch; hz 0 is silence.
struct ToneRun {
    int hz = 0;
    int milliseconds = 0;
};

// Splits the capture into 50 ms chunks, estimates each chunk's pitch from its zero crossings
// and joins neighbouring chunks of the same pitch (within 10 %).
QVector<ToneRun> toneRuns(const QVector<qint16>& samples);

QString describe(const QVector<ToneRun>& runs); // "440Hz 600ms, 660Hz 600ms"

// Appends everything the audio output plays to a file, from creation to destruction: the
// window's engine takes its sink from ZARVI_AUDIO_SINK, which this sets.
class Capture {
public:
    explicit Capture(const QString& path);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    bool ok() const { return fd_ >= 0; }
    int heardMs() const; // milliseconds of audio received so far
    QVector<ToneRun> runs() const;

private:
    QString path_;
    int fd_ = -1;
};

} // namespace zarvi::e2e
