// Playing a file again: after its end, after a seek to its start or into its middle, for every
// kind the MPEGVideo device plays. What is heard is what a capturing sink received.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "fixtures.h"
#include "mci_test_support.h"
#include "platform/mci/mci.h"
#include <fcntl.h>
#include <unistd.h>

using namespace zarvi::mci;
using namespace mcitest;

namespace {

constexpr int kRate = 8000; // what the capture keeps: mono 16-bit

// Appends what the audio output plays, in real time, to a file: a seek adds, never rewrites.
class Capture {
public:
    explicit Capture(const QString& path) : path_(path) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND,
                     0600);
        qputenv(
            "ZARVI_AUDIO_SINK",
            QStringLiteral("audioconvert ! audioresample ! "
                           "audio/x-raw,format=S16LE,channels=1,rate=%1 ! fdsink fd=%2 sync=true")
                .arg(kRate)
                .arg(fd_)
                .toUtf8());
    }
    ~Capture() {
        if (fd_ >= 0) ::close(fd_);
    }
    qint64 bytes() const { return QFileInfo(path_).size(); }
    // Milliseconds heard since `from` (a byte count), and their RMS amplitude (0..1).
    int heardMs(qint64 from) const { return int((bytes() - from) / 2 * 1000 / kRate); }
    double rms(qint64 from) const {
        QFile f(path_);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(from)) return 0;
        const QByteArray data = f.readAll();
        const auto* s = reinterpret_cast<const qint16*>(data.constData());
        const qsizetype n = data.size() / 2;
        double sum = 0;
        for (qsizetype i = 0; i < n; ++i)
            sum += double(s[i]) * s[i];
        return n ? std::sqrt(sum / double(n)) / 32768.0 : 0;
    }

private:
    QString path_;
    int fd_ = -1;
};

// A GStreamer pipeline, or the arguments of ffmpeg when they start with "ffmpeg".
bool make(const QString& description) {
    QStringList args = QProcess::splitCommand(description);
    if (args.value(0) == "ffmpeg")
        return fixtures::run("ffmpeg", QStringList{"-loglevel", "error", "-y"} + args.mid(1)) == 0;
    return fixtures::run("gst-launch-1.0", QStringList{"-q"} + args) == 0;
}

} // namespace

class ReplayTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void playsAgainAndSeeks_data();
    void playsAgainAndSeeks();

private:
    QTemporaryDir dir_;
};

void ReplayTest::initTestCase() {
    QVERIFY(dir_.isValid());
}

void ReplayTest::cleanup() {
    closeAll();
    qputenv("ZARVI_AUDIO_SINK", "fakesink sync=true");
}

void ReplayTest::playsAgainAndSeeks_data() {
    // One second of a tone (and of moving pictures where the kind has them).
    const QString tone = "audiotestsrc num-buffers=10 samplesperbuffer=4410 volume=0.5 ! "
                         "audio/x-raw,format=S16LE,rate=44100,channels=2 ! ";
    const QString pictures = "videotestsrc num-buffers=25 ! "
                             "video/x-raw,format=I420,width=176,height=144,framerate=25/1 ! ";
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pipeline"); // with %1 for the file
    QTest::addColumn<bool>("sound");
    QTest::newRow("mp3") << "tone.mp3" << tone + "lamemp3enc ! filesink location=%1" << true;
    QTest::newRow("mp2") << "tone.mp2" << tone + "avenc_mp2 ! filesink location=%1" << true;
    // ffmpeg writes the program stream: GStreamer's own muxer writes one that ends early.
    // Its timestamps start at 0, as the demuxer seeks them best.
    QTest::newRow("mpeg program stream")
        << "clip.mpg"
        << "ffmpeg -f lavfi -i testsrc=size=176x144:rate=25:duration=1 -f lavfi "
           "-i sine=frequency=440:duration=1 -c:v mpeg1video -c:a mp2 -muxdelay 0 -muxpreload 0 "
           "-f mpeg %1"
        << true;
    QTest::newRow("mpeg video") << "clip.m1v"
                                << pictures + "mpeg2enc ! mpegvideoparse ! filesink location=%1"
                                << false;
    QTest::newRow("mov") << "clip.mov"
                         << pictures + "jpegenc ! qtmux name=m ! filesink location=%1 " + tone +
                                "m."
                         << true;
    QTest::newRow("flac") << "tone.flac" << tone + "flacenc ! filesink location=%1" << true;
    QTest::newRow("ogg") << "tone.ogg"
                         << tone + "audioconvert ! vorbisenc ! oggmux ! filesink location=%1"
                         << true;
    QTest::newRow("opus") << "tone.opus"
                          << tone + "audioresample ! audio/x-raw,rate=48000 ! opusenc ! oggmux ! "
                                    "filesink location=%1"
                          << true;
    QTest::newRow("m4a") << "tone.m4a"
                         << tone + "audioconvert ! avenc_aac ! mp4mux ! filesink location=%1"
                         << true;
    QTest::newRow("mkv") << "clip.mkv"
                         << pictures + "jpegenc ! matroskamux name=m ! filesink location=%1 " +
                                tone + "audioconvert ! vorbisenc ! m."
                         << true;
    QTest::newRow("webm") << "clip.webm"
                          << pictures +
                                 "vp8enc deadline=1 ! webmmux name=m ! filesink location=%1 " +
                                 tone + "audioresample ! audio/x-raw,rate=48000 ! opusenc ! m."
                          << true;
}

void ReplayTest::playsAgainAndSeeks() {
    QFETCH(QString, name);
    QFETCH(QString, pipeline);
    QFETCH(bool, sound);
    const QString path = dir_.filePath(name);
    QVERIFY2(make(pipeline.arg(path)), qPrintable(pipeline.arg(path)));
    Capture capture(dir_.filePath(name + ".raw"));

    QCOMPARE(cmd(QStringLiteral("open \"%1\" alias dede type MPEGVideo").arg(path)), 0);
    // The files last a second; the length told of a small program stream is an estimate.
    const int seconds = 1000;
    const int length = ask("status dede length").toInt();
    QVERIFY2(length > 0, qPrintable(QString::number(length)));
    // Each play takes its time, and (with sound) the sink hears it.
    const auto playsFor = [&](int ms) {
        const qint64 before = capture.bytes();
        QElapsedTimer t;
        t.start();
        QCOMPARE(cmd("play dede wait"), 0);
        QVERIFY2(t.elapsed() >= ms - 150, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(ask("status dede position").toInt(), length);
        QCOMPARE(ask("status dede mode"), QString("stopped"));
        if (!sound) return;
        const int heard = capture.heardMs(before);
        QVERIFY2(std::abs(heard - ms) <= 150, qPrintable(QString::number(heard)));
        QVERIFY2(capture.rms(before) > 0.05, qPrintable(QString::number(capture.rms(before))));
    };

    playsFor(seconds);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(cmd("play dede wait"), 0); // at the end: nothing more to play
    QCOMPARE(cmd("seek dede to start"), 0);
    QCOMPARE(ask("status dede position"), QString("0"));
    playsFor(seconds);
    if (QTest::currentTestFailed()) return;

    // Into the middle while it plays, as the position slider does.
    QCOMPARE(cmd("play dede from 0"), 0);
    QTRY_VERIFY_WITH_TIMEOUT(ask("status dede position").toInt() >= 200, 5000);
    QCOMPARE(cmd(QStringLiteral("seek dede to %1").arg(length / 2)), 0);
    QCOMPARE(ask("status dede position").toInt(), length / 2);
    playsFor(seconds - length / 2);
}

QTEST_GUILESS_MAIN(ReplayTest)
#include "test_mci_replay.moc"
