// Input that used to crash, freeze or mislead the devices: damaged MIDI files, pipes behind
// URIs, padded 8-bit waves, absurd lengths; and exact wave lengths checked against soxi.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "blocking_element.h"
#include "fixtures.h"
#include "mci_test_support.h"
#include "platform/mci/errors.h"
#include "platform/mci/mci.h"
#include <sys/stat.h>

using namespace zarvi::mci;
using namespace mcitest;

class HardeningTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void damagedMidiRefused_data();
    void damagedMidiRefused();
    void pipesRefused_data();
    void pipesRefused();
    void listEntriesWithANulRefused_data();
    void listEntriesWithANulRefused();
    void paddedWavePlaysEverySample();
    void unknownLengthIsNoLength();
    void waveLengthsMatchSoxi();
    void stuckPipelineLeavesTheCallerFree();
    void commandsWhilePrerollingStillPlay_data();
    void commandsWhilePrerollingStillPlay();
    void playIntoTheNextEntryRightAfterOpen();
    void midiPlayEndsAtItsToPoint();
    void variableRateMp3HasItsAverageRate();

private:
    QString file(const QString& name) const { return dir_.filePath(name); }
    bool write(const QString& name, const QByteArray& bytes) {
        QFile f(file(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    QTemporaryDir dir_;
};

void HardeningTest::initTestCase() {
    QVERIFY(dir_.isValid());
    QString failure;
    QVERIFY2(fixtures::makeAll(dir_.path(), &failure), qPrintable(failure));
}

void HardeningTest::cleanup() {
    resetEngine();
}

void HardeningTest::damagedMidiRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray song = fixtures::midiFile(4, 400000);
    QByteArray hugeTrack = song;
    hugeTrack.replace(18, 4, QByteArray(4, '\xFF')); // the track chunk's length
    QTest::newRow("track length 0xFFFFFFFF") << "huge.mid" << hugeTrack;
    QByteArray flipped = song;
    flipped[34] = char(flipped[34] ^ 0x80); // a note's key number of 0x80 and above
    QTest::newRow("bit flip inside a track") << "flip.mid" << flipped;
    QByteArray shredded = song.left(22);
    for (int i = 0; i < 64; ++i)
        shredded += char((i * 151 + 7) & 0xFF);
    QTest::newRow("shredded track") << "shred.mid" << shredded;
    QTest::newRow("damaged MIDI named wav") << "hidden.wav" << hugeTrack;
    QTest::newRow("damaged RIFF MIDI")
        << "huge.rmi" << fixtures::midiFile(4, 400000, true).left(40);
}

// Refused with 296 before any GStreamer element reads them (midiparse crashes or spins on
// such files), so the open is quick.
void HardeningTest::damagedMidiRefused() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(write(name, bytes));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(cmd(openCommand(file(name))), err::kInvalidFile);
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(write("list-" + name + ".m3u", file(name).toUtf8() + "\n"));
    QCOMPARE(cmd(openCommand(file("list-" + name + ".m3u"))), err::kInvalidFile);
}

void HardeningTest::pipesRefused_data() {
    QTest::addColumn<QString>("command");
    const QString fifo = file("pipe.wav");
    QTest::newRow("file URI") << "open \"file://" + fifo + "\" alias dede type waveaudio";
    QTest::newRow("file URI, localhost") << "open \"file://localhost" + fifo + "\" alias dede";
    QTest::newRow("escaped URI") << "open \"file://" + file("pipe%2Ewav") +
                                        "\" alias dede type waveaudio";
    QTest::newRow("plain path") << openCommand(fifo);
    QTest::newRow("play list of URIs") << openCommand(file("pipes.m3u"));
    QTest::newRow("device") << "open \"file:///dev/zero\" alias dede type waveaudio";
}

// A pipe blocks whoever opens it for reading until a writer comes: never let one reach an open.
void HardeningTest::pipesRefused() {
    const QString fifo = file("pipe.wav");
    if (!QFile::exists(fifo)) QCOMPARE(::mkfifo(fifo.toLocal8Bit().constData(), 0644), 0);
    QVERIFY(write("pipes.m3u", "file://" + fifo.toUtf8() + "\n" + fifo.toUtf8() + "\n"));
    QFETCH(QString, command);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(cmd(command), err::kInvalidFile);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
}

void HardeningTest::listEntriesWithANulRefused_data() {
    QTest::addColumn<QByteArray>("entry");
    const QByteArray tone = file("tone.wav").toUtf8();
    QTest::newRow("raw NUL") << tone + QByteArray("\0.mid", 5);
    QTest::newRow("%00 in a file URI") << "file://" + tone + "%00.mid";
}

// A line of a list is cut short at a NUL by the system, and would play another file.
void HardeningTest::listEntriesWithANulRefused() {
    QFETCH(QByteArray, entry);
    QVERIFY(QFile::exists(file("tone.wav")));
    QVERIFY(write("nul.m3u", "#EXTM3U\n" + entry + "\n"));
    QCOMPARE(cmd(openCommand(file("nul.m3u"))), err::kInvalidFile);
}

// sox writes a pad byte after an odd count of 8-bit samples; GStreamer 1.22's wavparse then
// outputs nothing. The device counts the data chunk itself and plays every sample.
void HardeningTest::paddedWavePlaysEverySample() {
    const QString padded = file("padded.wav");
    QCOMPARE(fixtures::run("sox", {"-n", "-r", "22050", "-b", "8", "-c", "1", padded, "synth",
                                   "1.00005", "sine", "440", "vol", "0.5"}),
             0);
    QCOMPARE(QFileInfo(padded).size(), 44 + 22051 + 1);
    QCOMPARE(cmd(openCommand(padded)), 0);
    QCOMPARE(ask("status dede length"), QString("1000")); // 1000.05 ms
    QCOMPARE(cmd("set dede time format samples"), 0);
    QCOMPARE(ask("status dede length"), QString("22051"));
    QCOMPARE(cmd("set dede time format bytes"), 0);
    QCOMPARE(ask("status dede time format"), QString("bytes"));
    QCOMPARE(ask("status dede length"), QString("22051"));
    QCOMPARE(cmd("seek dede to 11025"), 0); // positions are kept to the millisecond
    QVERIFY(qAbs(ask("status dede position").toLongLong() - 11025) <= 22);
    QCOMPARE(cmd("seek dede to 22052"), err::kOutOfRange);
    QCOMPARE(cmd("set dede time format milliseconds"), 0);
    closeAll();

    const QString captured = file("captured.wav");
    qputenv("ZARVI_AUDIO_SINK",
            ("audioconvert ! audio/x-raw,format=S16LE ! wavenc ! filesink location=\"" + captured +
             "\"")
                .toUtf8());
    QCOMPARE(cmd(openCommand(padded)), 0);
    QCOMPARE(cmd("play dede wait"), 0);
    QCOMPARE(cmd("close dede"), 0);
    QByteArray out;
    QCOMPARE(fixtures::run("soxi", {"-s", captured}, &out), 0);
    QCOMPARE(out.trimmed().toLongLong(), 22051);
}

// An AU file whose data offset lies past its end has no known length: it reads 0 (as for
// any unknown duration), and there is nowhere to seek to.
void HardeningTest::unknownLengthIsNoLength() {
    QFile au(file("tone.au"));
    QVERIFY(au.open(QIODevice::ReadOnly));
    QByteArray bytes = au.readAll();
    bytes.replace(4, 4, QByteArray("\xFF\xFF\xFF\xF0", 4));
    QVERIFY(write("offset.au", bytes));
    const int rc = cmd(openCommand(file("offset.au")));
    QVERIFY(rc == 0 || rc == err::kInvalidFile);
    if (rc == 0) {
        QCOMPARE(ask("status dede length"), QString("0"));
        QCOMPARE(cmd("seek dede to 10"), err::kOutOfRange);
        QCOMPARE(cmd("seek dede to end"), 0);
    }
}

// Wave files of Debian's sound packages, where installed: length in samples and the rest of
// the format as soxi reads them; milliseconds as the samples count them.
void HardeningTest::waveLengthsMatchSoxi() {
    QStringList waves;
    for (const char* folder : {"/usr/share/sounds/alsa", "/usr/share/sounds/sound-icons",
                               "/usr/share/games/lbreakout2/sounds"})
        for (const QString& name : QDir(folder).entryList({"*.wav"}, QDir::Files, QDir::Name))
            if (waves.size() < 40) waves << QDir(folder).filePath(name);
    if (waves.isEmpty())
        QSKIP("no Debian wave files installed (alsa-utils, sound-icons, lbreakout2-data)");
    int checked = 0;
    for (const QString& path : waves) {
        QByteArray out;
        if (fixtures::run("soxi", {path}, &out) != 0) continue;
        const QString text = QString::fromUtf8(out);
        const auto field = [&](const char* pattern) {
            return QRegularExpression(pattern).match(text).captured(1).toLongLong();
        };
        const qint64 samples = field(R"(=\s*(\d+) samples)");
        const qint64 rate = field(R"(Sample Rate\s*:\s*(\d+))");
        const qint64 channels = field(R"(Channels\s*:\s*(\d+))");
        if (!text.contains("Signed Integer PCM") && !text.contains("Unsigned Integer PCM"))
            continue; // compressed waves: soxi counts decoded samples
        QCOMPARE(cmd(openCommand(path)), 0);
        QCOMPARE(ask("status dede samplespersec").toLongLong(), rate);
        QCOMPARE(ask("status dede channels").toLongLong(), channels);
        QCOMPARE(cmd("set dede time format samples"), 0);
        QVERIFY2(ask("status dede length").toLongLong() == samples, qPrintable(path));
        QCOMPARE(cmd("set dede time format bytes"), 0);
        const qint64 bytes = ask("status dede length").toLongLong();
        QCOMPARE(bytes, samples * ask("status dede alignment").toLongLong());
        QCOMPARE(cmd("set dede time format milliseconds"), 0);
        QCOMPARE(ask("status dede length").toLongLong(), (samples * 1000 + rate / 2) / rate);
        QCOMPARE(cmd("close dede"), 0);
        ++checked;
    }
    QVERIFY(checked > 0);
    qInfo("%d wave files checked against soxi", checked);
}

// A streaming thread stuck inside an element (as midiparse spins on some files) must not
// hold the caller: closing the device, or the stall restart of a play, give up on the
// pipeline after about 2 s and leave it to a helper thread.
void HardeningTest::stuckPipelineLeavesTheCallerFree() {
    blocking::registerAndArm();
    qputenv("ZARVI_AUDIO_SINK", "zarviblock ! fakesink sync=true");
    QCOMPARE(cmd(openCommand(file("tone.wav"))), 0);
    QTRY_VERIFY(blocking::blockedNow() > 0);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(cmd("close dede"), 0);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));

    Receiver receiver;
    QCOMPARE(cmd(openCommand(file("tone.wav"))), 0);
    QCOMPARE(send("play dede notify", nullptr, 0, &receiver), 0);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.codes, QList<int>{kNotifyFailure}, 12000);
    QCOMPARE(ask("status dede mode"), QString("not ready"));
    QCOMPARE(cmd("play dede"), err::kDeviceNotReady);
    clock.restart();
    QCOMPARE(cmd("close dede"), 0); // known not to answer: no second wait
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    blocking::release();
    QTRY_COMPARE(blocking::blockedNow(), 0);
}

void HardeningTest::commandsWhilePrerollingStillPlay_data() {
    QTest::addColumn<QStringList>("beforeCommit");
    QTest::addColumn<QStringList>("afterCommit"); // before the pipeline moves on from there
    QTest::newRow("all before the commit")
        << QStringList{"play dede notify", "pause dede", "resume dede"} << QStringList{};
    QTest::newRow("pause and resume after it")
        << QStringList{"play dede notify"} << QStringList{"pause dede", "resume dede"};
}

// Play, pause and resume sent while the first preroll ends: the play goes on at once rather
// than waiting for the stall check to load the file again.
void HardeningTest::commandsWhilePrerollingStillPlay() {
    QFETCH(QStringList, beforeCommit);
    QFETCH(QStringList, afterCommit);
    blocking::registerAndArm();
    asyncgate::registerAndArm();
    qputenv("ZARVI_AUDIO_SINK", "zarviblock ! zarvigate ! fakesink sync=true");
    Receiver receiver;
    QCOMPARE(cmd(openCommand(file("tone.wav"))), 0);
    QTRY_VERIFY(blocking::blockedNow() > 0);
    for (const QString& c : beforeCommit)
        QCOMPARE(send(c, nullptr, 0, &receiver), 0);
    blocking::release();
    QTRY_VERIFY(asyncgate::heldNow() > 0);
    for (const QString& c : afterCommit)
        QCOMPARE(send(c, nullptr, 0, &receiver), 0);
    asyncgate::release();
    QTRY_VERIFY_WITH_TIMEOUT(ask("status dede position").toInt() > 0, 2000);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.codes, QList<int>{kNotifySuccessful}, 4000);
}

// A play into a list's second entry right after the open, while the first entry's
// ASYNC_DONE still waits on the bus: that message is not taken for the second entry's
// preroll, so the play starts where it was asked to.
void HardeningTest::playIntoTheNextEntryRightAfterOpen() {
    blocking::registerAndArm();
    blocking::release(); // everything passes for now
    qputenv("ZARVI_AUDIO_SINK", "zarviblock ! fakesink sync=true");
    QCOMPARE(cmd(openCommand(file("list.m3u"))), 0); // a 1000 ms wave, then an MP3
    QThread::msleep(500);                            // no event loop: the message waits
    blocking::registerAndArm();                      // the second entry's preroll waits
    QCOMPARE(cmd("play dede from 1300"), 0);
    QTest::qWait(300);
    blocking::release();
    QTRY_VERIFY(ask("status dede position") != "1300");
    const int position = ask("status dede position").toInt();
    QVERIFY2(position > 1300, qPrintable(QString::number(position)));
}

// midiparse sends no EOS at a seek's stop; the play still ends there, successfully.
void HardeningTest::midiPlayEndsAtItsToPoint() {
    QVERIFY(write("long.mid", fixtures::midiFile(30, 400000))); // 12 s
    QCOMPARE(cmd(openCommand(file("long.mid"))), 0);
    QCOMPARE(ask("status dede length"), QString("12000"));
    Receiver receiver;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(send("play dede from 1000 to 1500 notify", nullptr, 0, &receiver), 0);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.codes, QList<int>{kNotifySuccessful}, 8000);
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(ask("status dede mode"), QString("stopped"));
    QCOMPARE(ask("status dede position"), QString("1500"));
    QCOMPARE(cmd("play dede from 2000 to 2300 wait"), 0);
    QCOMPARE(ask("status dede position"), QString("2300"));
}

// A variable-rate MP3 (sox writes a Xing header) answers its average rate, as soxi tells it.
void HardeningTest::variableRateMp3HasItsAverageRate() {
    const QString vbr = file("vbr.mp3");
    QCOMPARE(fixtures::run("sox", {"-n", "-r", "44100", "-c", "2", "-C", "-4.2", vbr, "synth", "4",
                                   "pinknoise", "vol", "0.3"}),
             0);
    QByteArray out;
    QCOMPARE(fixtures::run("soxi", {"-B", vbr}, &out), 0);
    QString text = QString::fromUtf8(out.trimmed()); // "82.0k"
    const double soxiBytes = text.chopped(1).toDouble() * (text.endsWith('k') ? 1000 : 1) / 8;
    QVERIFY(soxiBytes > 0);
    QCOMPARE(cmd(openCommand(vbr)), 0);
    const double bytes = ask("status dede bytespersec").toDouble();
    QVERIFY2(qAbs(bytes - soxiBytes) <= soxiBytes * 0.03,
             qPrintable(QString("%1 against %2").arg(bytes).arg(soxiBytes)));
    QCOMPARE(cmd("close dede"), 0);
    QCOMPARE(cmd(openCommand(file("tone.mp3"))), 0); // constant 128 kbit/s
    QCOMPARE(ask("status dede bytespersec"), QString("16000"));
}

QTEST_MAIN(HardeningTest)
#include "test_mci_hardening.moc"
