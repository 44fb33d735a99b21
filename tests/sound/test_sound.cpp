#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/sound/sound.h"

using namespace zarvi;

namespace {

constexpr int kRate = 8000;
constexpr int kFileSamples = 2000; // a quarter of a second

// Mono 16-bit white noise: any dropped, doubled or inserted sample at the loop point shows
// up as a mismatch against the file's own samples.
// `encoder` (e.g. "alawenc") stores the samples compressed inside the wave.
bool makeWave(const QString& path, int samples, const QString& encoder = {}) {
    QStringList args{"-q",
                     "audiotestsrc",
                     "num-buffers=1",
                     QString("samplesperbuffer=%1").arg(samples),
                     "wave=white-noise",
                     "volume=0.5",
                     "!",
                     QString("audio/x-raw,format=S16LE,rate=%1,channels=1").arg(kRate),
                     "!"};
    if (!encoder.isEmpty()) args << encoder << "!";
    args << "wavenc"
         << "!"
         << "filesink"
         << "location=" + path;
    QProcess gst;
    gst.start("gst-launch-1.0", args);
    return gst.waitForFinished(20000) && gst.exitCode() == 0 && QFile::exists(path);
}

QVector<qint16> samplesOf(const QByteArray& pcm) {
    QVector<qint16> out(pcm.size() / 2);
    memcpy(out.data(), pcm.constData(), out.size() * 2);
    return out;
}

QVector<qint16> waveData(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    const int data = bytes.indexOf("data");
    if (data < 0 || data + 8 > bytes.size()) return {};
    quint32 size = 0;
    memcpy(&size, bytes.constData() + data + 4, 4);
    return samplesOf(bytes.mid(data + 8, int(size)));
}

QVector<qint16> captured(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? samplesOf(file.readAll()) : QVector<qint16>{};
}

void captureTo(const QString& rawPath) {
    // filesink with sync=true consumes samples at the clock's pace, like a sound card.
    qputenv("ZARVI_AUDIO_SINK",
            QString("audioconvert ! audio/x-raw,format=S16LE,channels=1,rate=%1 ! "
                    "filesink sync=true location=%2")
                .arg(kRate)
                .arg(rawPath)
                .toUtf8());
}

} // namespace

class TestSound : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString wave;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir.isValid());
        wave = dir.filePath("loop.wav");
        QVERIFY(makeWave(wave, kFileSamples));
        QCOMPARE(waveData(wave).size(), kFileSamples);
    }

    void cleanup() {
        sound::purge();
        qputenv("ZARVI_AUDIO_SINK", "fakesink sync=true");
    }

    void loopsWithoutGap() {
        const QString raw = dir.filePath("loop.raw");
        captureTo(raw);
        QVERIFY(sound::playLoop(wave));
        QVERIFY(sound::isLooping());
        QTest::qWait(1300);
        QVERIFY(sound::isLooping());
        sound::purge();
        QVERIFY(!sound::isLooping());

        const QVector<qint16> source = waveData(wave);
        const QVector<qint16> out = captured(raw);
        QVERIFY2(out.size() >= 3 * kFileSamples, qPrintable(QString::number(out.size())));
        // Far more samples than the time allowed would mean the sink is not paced.
        QVERIFY2(out.size() <= 3 * kRate, qPrintable(QString::number(out.size())));
        for (int i = 0; i < out.size(); ++i) {
            if (out[i] != source[i % kFileSamples])
                QFAIL(qPrintable(QString("sample %1 (pass %2, offset %3): %4, expected %5")
                                     .arg(i)
                                     .arg(i / kFileSamples)
                                     .arg(i % kFileSamples)
                                     .arg(out[i])
                                     .arg(source[i % kFileSamples])));
        }
    }

    // A-law waves go through a decoder; the loop must stay just as seamless.
    void loopsCompressedWave() {
        const QString alaw = dir.filePath("alaw.wav");
        QVERIFY(makeWave(alaw, kFileSamples, "alawenc"));
        const QString raw = dir.filePath("alaw.raw");
        captureTo(raw);
        QVERIFY(sound::playLoop(alaw));
        QTest::qWait(1000);
        sound::purge();
        const QVector<qint16> out = captured(raw);
        QVERIFY2(out.size() >= 3 * kFileSamples, qPrintable(QString::number(out.size())));
        for (int i = kFileSamples; i < out.size(); ++i)
            if (out[i] != out[i % kFileSamples])
                QFAIL(qPrintable(QString("sample %1 differs from the first pass").arg(i)));
    }

    void purgeStopsAndIsHarmless() {
        sound::purge(); // nothing plays yet
        QVERIFY(!sound::isLooping());
        const QString raw = dir.filePath("purge.raw");
        captureTo(raw);
        QVERIFY(sound::playLoop(wave));
        QTest::qWait(400);
        sound::purge();
        sound::purge();
        QVERIFY(!sound::isLooping());
        const qint64 size = QFileInfo(raw).size();
        QVERIFY(size > 0);
        QTest::qWait(400);
        QCOMPARE(QFileInfo(raw).size(), size);
    }

    void newLoopReplacesOld() {
        const QString first = dir.filePath("first.raw");
        const QString second = dir.filePath("second.raw");
        captureTo(first);
        QVERIFY(sound::playLoop(wave));
        QTest::qWait(300);
        captureTo(second);
        QVERIFY(sound::playLoop(wave));
        const qint64 firstSize = QFileInfo(first).size();
        QTest::qWait(400);
        QVERIFY(sound::isLooping());
        QCOMPARE(QFileInfo(first).size(), firstSize);
        sound::purge(); // closes the capture file, so what the second loop wrote is on disk
        QVERIFY(QFileInfo(second).size() > 0);
    }

    void badFilesFail_data() {
        QTest::addColumn<QByteArray>("content"); // empty name below means "do not create"
        QTest::addColumn<bool>("create");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("text") << QByteArray("this is not a sound\n").repeated(50) << true;
        QTest::newRow("truncated header") << QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16) << true;
        QByteArray noData("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00", 20);
        noData += QByteArray(16, '\xff');
        QTest::newRow("garbage format chunk") << noData << true;
    }

    void badFilesFail() {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        const QString path = dir.filePath(QString("bad-%1.wav").arg(QTest::currentDataTag()));
        if (create) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QVERIFY(sound::playLoop(wave));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!sound::playLoop(path));
        QVERIFY2(clock.elapsed() < 5000, "a bad file must not hang the caller");
        // The loop that ran before is gone too: the new request replaced it.
        QVERIFY(!sound::isLooping());
    }

    // A bad override is treated as by the media engine: one warning, then a silent sink at
    // the clock's pace, so the loop still runs instead of failing.
    void badOutputLoopsSilentlyAndWarnsOnce() {
        qputenv("ZARVI_AUDIO_SINK", "nosuchsinkelement");
        QTest::failOnWarning(QRegularExpression("ZARVI_AUDIO_SINK"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("ZARVI_AUDIO_SINK=\"nosuchsinkelement\""));
        QVERIFY(sound::playLoop(wave));
        QVERIFY(sound::playLoop(wave)); // told once
        QTest::qWait(700);              // past the end of the file: the loop went round
        QVERIFY(sound::isLooping());
    }

    void folderOrEmptyPathFails() {
        QVERIFY(!sound::playLoop(dir.path()));
        QVERIFY(!sound::playLoop(QString()));
        QVERIFY(!sound::isLooping());
    }
};

QTEST_GUILESS_MAIN(TestSound)
#include "test_sound.moc"
