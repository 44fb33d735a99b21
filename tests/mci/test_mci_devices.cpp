// Devices on real files: the facts they report, transport, notify, ranges and bad input.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "fixtures.h"
#include "mci_test_support.h"
#include "platform/mci/errors.h"
#include "platform/mci/mci.h"
#include <unistd.h>

using namespace zarvi::mci;
using namespace mcitest;

class DevicesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void facts_data();
    void facts();
    void transportModes();
    void notifyOrder_data();
    void notifyOrder();
    void playWaitAndRanges();
    void replyCutting();
    void fallbackWithType();
    void badInput_data();
    void badInput();
    void closeByTypeAndAll();

private:
    QString file(const char* name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void DevicesTest::initTestCase() {
    QVERIFY(dir_.isValid());
    QString failure;
    QVERIFY2(fixtures::makeAll(dir_.path(), &failure), qPrintable(failure));
}

void DevicesTest::cleanup() {
    resetEngine();
}

void DevicesTest::facts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    // 0: the device must refuse the item (274); -1: not checked
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bytesPerSec");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("formatTag");
    QTest::addColumn<int>("lengthMs");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<bool>("video");
    QTest::newRow("wav") << "tone.wav"
                         << "waveaudio" << 44100 << 16 << 2 << 176400 << 4 << "pcm" << 1000 << 0
                         << false;
    QTest::newRow("wav 8 bit mono")
        << "mono8.wav"
        << "waveaudio" << 22050 << 8 << 1 << 22050 << 1 << "pcm" << 500 << 0 << false;
    QTest::newRow("wav 50 ms") << "short.wav"
                               << "waveaudio" << 44100 << 16 << 2 << 176400 << 4 << "pcm" << 50 << 0
                               << false;
    for (const char* n : {"tone.aif", "tone.aiff", "tone.aifc"})
        QTest::newRow(n) << n << "MPEGVideo" << 22050 << 16 << 2 << 88200 << 4 << "pcm" << 500 << 0
                         << false;
    QTest::newRow("au") << "tone.au"
                        << "MPEGVideo" << 8000 << 16 << 1 << 16000 << 2 << "pcm" << 500 << 0
                        << false;
    QTest::newRow("snd mu-law") << "tone.snd"
                                << "MPEGVideo" << 8000 << 8 << 1 << 8000 << 1 << "mulaw" << 500 << 0
                                << false;
    QTest::newRow("mp3") << "tone.mp3"
                         << "MPEGVideo" << 44100 << 0 << 2 << 16000 << 0 << "mp3" << 1000 << 0
                         << false;
    for (const char* n : {"tone.mp2", "tone.mpa"})
        QTest::newRow(n) << n << "MPEGVideo" << 44100 << 0 << 2 << 24000 << 0 << "mp2" << 1000 << 0
                         << false;
    for (const char* n : {"clip.mpg", "clip.mpe", "clip.mpeg"})
        // the length of a small program stream is GStreamer's estimate: only non-zero is checked
        QTest::newRow(n) << n << "MPEGVideo" << -1 << 0 << -1 << -1 << 0 << "mp2" << -1 << 0
                         << true;
    QTest::newRow("m1v") << "clip.m1v"
                         << "MPEGVideo" << 0 << 0 << 0 << 0 << 0 << "" << 2000 << 0 << true;
    QTest::newRow("avi") << "clip.avi"
                         << "avivideo" << 16000 << 16 << 1 << 32000 << 2 << "pcm" << 1000 << 0
                         << true;
    for (const char* n : {"clip.mov", "clip.qt"})
        QTest::newRow(n) << n << "MPEGVideo" << 0 << 0 << 0 << 0 << 0 << "" << 1000 << 0 << true;
    for (const char* n : {"song.mid", "song.midi", "song.rmi"})
        QTest::newRow(n) << n << "sequencer" << 0 << 0 << 0 << 0 << 0 << "" << 800 << 150 << false;
    QTest::newRow("m3u") << "list.m3u"
                         << "MPEGVideo" << 44100 << 16 << 2 << 176400 << 4 << "pcm" << 2000 << 0
                         << false;
}

void DevicesTest::facts() {
    QFETCH(QString, name);
    QFETCH(int, rate);
    QFETCH(int, lengthMs);
    QFETCH(bool, video);
    QCOMPARE(cmd(openCommand(file(name.toUtf8()))), 0);
    QTEST(ask("capability dede device type"), "type");
    QCOMPARE(ask("status dede mode"), QString("stopped"));
    const auto check = [](const QString& item, int expected) {
        if (expected < 0) return;
        const QString reply = ask("status dede " + item, 12);
        QCOMPARE(reply, expected ? QString::number(expected) : QString("error 274"));
    };
    check("samplespersec", rate);
    QFETCH(int, bits);
    check("bitspersample", bits);
    QFETCH(int, channels);
    check("channels", channels);
    QFETCH(int, bytesPerSec);
    check("bytespersec", bytesPerSec);
    QFETCH(int, alignment);
    check("alignment", alignment);
    QFETCH(int, tempo);
    check("tempo", tempo);
    QFETCH(QString, formatTag);
    QCOMPARE(ask("status dede format tag"), formatTag.isEmpty() ? "error 274" : formatTag);

    QCOMPARE(cmd("set dede time format milliseconds "), 0);
    const qint64 length = ask("status dede length").toLongLong();
    if (lengthMs < 0)
        QVERIFY(length > 0);
    else
        QVERIFY2(qAbs(length - lengthMs) <= 60, qPrintable(QString::number(length)));
    if (rate > 0) {
        QCOMPARE(cmd("set dede time format samples"), 0);
        QCOMPARE(ask("status dede time format"), QString("samples"));
        QCOMPARE(ask("status dede length").toLongLong(), length * rate / 1000);
        QCOMPARE(cmd("set dede time format milliseconds"), 0);
    } else if (rate == 0) {
        QCOMPARE(cmd("set dede time format samples"), err::kBadTimeFormat);
    }
    QCOMPARE(ask("status dede time format"), QString("milliseconds"));
    QCOMPARE(ask("info dede video algorithm").startsWith("error"), !video);
    QVERIFY(!ask("info dede product", 20).isEmpty());
    QCOMPARE(ask("status dede port").startsWith("error"), tempo == 0);
}

void DevicesTest::transportModes() {
    QCOMPARE(cmd(openCommand(file("tone.wav"))), 0);
    QCOMPARE(ask("status dede mode"), QString("stopped"));
    QCOMPARE(ask("status dede position"), QString("0"));
    QCOMPARE(cmd("play dede"), 0);
    QCOMPARE(ask("status dede mode"), QString("playing"));
    QTRY_VERIFY_WITH_TIMEOUT(ask("status dede position").toInt() >= 150, 3000);
    QCOMPARE(cmd("pause dede"), 0);
    QCOMPARE(ask("status dede mode"), QString("paused"));
    const int paused = ask("status dede position").toInt();
    QTest::qWait(200);
    QCOMPARE(ask("status dede position").toInt(), paused);
    QCOMPARE(cmd("resume dede"), 0);
    QCOMPARE(ask("status dede mode"), QString("playing"));
    QTRY_VERIFY_WITH_TIMEOUT(ask("status dede position").toInt() > paused + 50, 3000);
    QCOMPARE(cmd("stop dede"), 0);
    QCOMPARE(ask("status dede mode"), QString("stopped"));
    QCOMPARE(cmd("seek dede to 600"), 0);
    QCOMPARE(ask("status dede mode"), QString("stopped"));
    QCOMPARE(ask("status dede position"), QString("600"));
    QCOMPARE(cmd("seek dede to end"), 0);
    QCOMPARE(ask("status dede position"), QString("1000"));
    QCOMPARE(cmd("seek dede to start"), 0);
    QCOMPARE(ask("status dede position"), QString("0"));
    QCOMPARE(cmd("seek dede to 1001"), err::kOutOfRange);
    QCOMPARE(cmd("play dede from 1200"), err::kOutOfRange);
    QCOMPARE(cmd("play dede to 5000"), err::kOutOfRange);
    QCOMPARE(cmd("set dede time format samples"), 0);
    QCOMPARE(cmd("seek dede to 22050"), 0);
    QCOMPARE(ask("status dede position"), QString("22050"));
    QCOMPARE(cmd("set dede time format milliseconds"), 0);
    QCOMPARE(ask("status dede position"), QString("500"));
    QCOMPARE(cmd("resume dede"), 0); // not paused: nothing happens
    QCOMPARE(ask("status dede mode"), QString("stopped"));
}

void DevicesTest::notifyOrder_data() {
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QList<int>>("codes");
    QTest::newRow("play to its end") << QStringList{"play dede notify"} << QList<int>{1};
    QTest::newRow("pause and resume keep it pending")
        << QStringList{"play dede notify", "pause dede", "resume dede"} << QList<int>{1};
    QTest::newRow("stop aborts") << QStringList{"play dede notify", "stop dede"} << QList<int>{4};
    QTest::newRow("seek aborts") << QStringList{"play dede notify", "seek dede to start"}
                                 << QList<int>{4};
    QTest::newRow("close aborts") << QStringList{"play dede notify", "close dede"} << QList<int>{4};
    QTest::newRow("new play aborts")
        << QStringList{"play dede notify", "play dede from 0 notify"} << QList<int>{4, 1};
    QTest::newRow("plain play aborts too")
        << QStringList{"play dede notify", "play dede from 0"} << QList<int>{4};
    QTest::newRow("status with notify supersedes")
        << QStringList{"play dede notify", "status dede mode notify"} << QList<int>{2, 1};
    QTest::newRow("pause with notify supersedes")
        << QStringList{"play dede notify", "pause dede notify", "resume dede"} << QList<int>{2, 1};
    QTest::newRow("play to a point")
        << QStringList{"play dede from 100 to 400 notify"} << QList<int>{1};
    QTest::newRow("play at the end")
        << QStringList{"seek dede to end", "play dede notify"} << QList<int>{1};
    QTest::newRow("stop with notify")
        << QStringList{"play dede", "stop dede notify"} << QList<int>{1};
    QTest::newRow("refused play leaves it pending")
        << QStringList{"play dede notify", "play dede from 9999 notify"} << QList<int>{1};
}

void DevicesTest::notifyOrder() {
    QFETCH(QStringList, script);
    Receiver receiver;
    QCOMPARE(cmd(openCommand(file("tone.wav"))), 0);
    for (const QString& c : script)
        send(c, nullptr, 0, &receiver);
    // Nothing is delivered inside the calls; notifies arrive from the event loop.
    QVERIFY(receiver.codes.isEmpty());
    QFETCH(QList<int>, codes);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.codes.size(), codes.size(), 4000);
    QTRY_VERIFY_WITH_TIMEOUT(!notifyPending(), 4000);
    QTest::qWait(100);
    QCOMPARE(receiver.codes, codes);
}

void DevicesTest::playWaitAndRanges() {
    Receiver receiver;
    QCOMPARE(cmd(openCommand(file("tone.wav"))), 0);
    QCOMPARE(send("play dede from 200 to 500 wait notify", nullptr, 0, &receiver), 0);
    QCOMPARE(ask("status dede mode"), QString("stopped"));
    QCOMPARE(ask("status dede position"), QString("500"));
    QVERIFY(receiver.codes.isEmpty());
    QTRY_COMPARE(receiver.codes, QList<int>{1});
    QCOMPARE(cmd("play dede wait"), 0); // from 500 on to the end
    QCOMPARE(ask("status dede position"), QString("1000"));
    QCOMPARE(cmd("play dede from 0 wait"), 0);
    QCOMPARE(ask("status dede position"), QString("1000"));
}

void DevicesTest::replyCutting() {
    QCOMPARE(cmd(openCommand(file("tone.wav"))), 0);
    QCOMPARE(ask("status dede samplespersec", 12), QString("44100"));
    QCOMPARE(ask("status dede samplespersec", 3), QString("44"));
    QCOMPARE(ask("status dede samplespersec", 1), QString());
    QCOMPARE(ask("capability dede device type", 5), QString("wave"));
    std::string reply = "stale";
    QCOMPARE(sendString("status dede colour", &reply, 12), err::kUnrecognizedKeyword);
    QCOMPARE(reply, std::string()); // a failed query leaves the buffer empty
}

void DevicesTest::fallbackWithType() {
    const QString unknown = file("tone.xyz");
    QVERIFY(QFile::copy(file("tone.mp3"), unknown));
    QCOMPARE(cmd(openCommand(unknown)), err::kInvalidDeviceName);
    const int n = ask("sysinfo all quantity", 12).toInt();
    QCOMPARE(n, 4);
    int opened = -1;
    for (int i = n; i >= 1 && opened < 0; --i) {
        const QString type = ask(QStringLiteral("sysinfo all name %1").arg(i), 12);
        if (cmd(openCommand(unknown) + " type " + type) == 0) opened = i;
    }
    QCOMPARE(opened, 4);
    QCOMPARE(ask("capability dede device type"), QString("MPEGVideo"));
    QCOMPARE(ask("status dede format tag"), QString("mp3"));
    QCOMPARE(cmd(openCommand(file("tone.wav"), "w") + " type WaveAudio"), 0);
    QCOMPARE(ask("capability w device type"), QString("waveaudio"));
    QCOMPARE(cmd(openCommand(file("tone.wav"), "x") + " type nosuchdevice"),
             err::kInvalidDeviceName);
    QCOMPARE(cmd(openCommand(file("tone.wav"), "w")), err::kDuplicateAlias);
}

void DevicesTest::badInput_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("expected"); // an error code, 0 must open and play, -1 either
    QFile wave(file("tone.wav"));
    QVERIFY(wave.open(QIODevice::ReadOnly));
    const QByteArray wav = wave.readAll();
    QFile mp3File(file("tone.mp3"));
    QVERIFY(mp3File.open(QIODevice::ReadOnly));
    const QByteArray mp3 = mp3File.readAll();
    QByteArray noise(8192, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    QTest::newRow("zero length") << "empty.wav" << QByteArray() << err::kInvalidFile;
    QTest::newRow("header only") << "header.wav" << wav.left(44) << -1;
    QTest::newRow("truncated wave") << "half.wav" << wav.left(wav.size() / 2) << 0;
    QTest::newRow("truncated mp3") << "half.mp3" << mp3.left(mp3.size() / 2) << 0;
    QTest::newRow("noise as mp3") << "noise.mp3" << noise << -1;
    QTest::newRow("noise as midi") << "noise.mid" << noise << -1;
    QTest::newRow("midi header only") << "cut.mid" << fixtures::midiFile(2, 400000).left(20) << -1;
    QTest::newRow("mp3 named wav") << "lying.wav" << mp3 << 0;
    QTest::newRow("blanks and accents") << "a b ç ü.wav" << wav << 0;
    QTest::newRow("quote and apostrophe") << "it's\"odd.wav" << wav << 0;
    QTest::newRow("missing") << "" << QByteArray() << err::kFileNotFound;
    QTest::newRow("unreadable") << "unreadable.wav" << wav << err::kFileRead;
    QTest::newRow("folder") << "" << QByteArray("dir") << err::kInvalidFile;
}

void DevicesTest::badInput() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, expected);
    QString path = dir_.filePath("bad/" + name);
    QDir().mkpath(dir_.filePath("bad"));
    if (name.isEmpty() && bytes == "dir") {
        path = dir_.filePath("bad/folder.wav");
        QDir().mkpath(path);
    } else if (name.isEmpty()) {
        path = dir_.filePath("bad/missing.wav");
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        if (name.startsWith("unreadable")) {
            f.setPermissions({});
            if (::geteuid() == 0) QSKIP("root reads every file");
        }
    }
    const int rc = cmd(openCommand(path));
    if (expected > 0) QCOMPARE(rc, expected);
    if (expected == 0) QCOMPARE(rc, 0);
    if (rc != 0) {
        QVERIFY(!errorString(rc).startsWith("Unknown"));
        QCOMPARE(ask("status dede mode"), QString("error 263"));
        return;
    }
    Receiver receiver;
    QCOMPARE(send("play dede notify", nullptr, 0, &receiver), 0);
    // Whatever can be played ends with "successful"; a file that fails while playing ends
    // with "failure" and reads "not ready". Either way the play ends.
    QTRY_VERIFY_WITH_TIMEOUT(!receiver.codes.isEmpty(), 15000);
    if (expected == 0) QCOMPARE(receiver.codes, QList<int>{kNotifySuccessful});
    QVERIFY(receiver.codes == QList<int>{kNotifySuccessful} ||
            receiver.codes == QList<int>{kNotifyFailure});
    QCOMPARE(ask("status dede mode"),
             receiver.codes[0] == kNotifySuccessful ? QString("stopped") : QString("not ready"));
}

void DevicesTest::closeByTypeAndAll() {
    QCOMPARE(cmd(openCommand(file("tone.wav"), "w1")), 0);
    QCOMPARE(cmd(openCommand(file("short.wav"), "w2")), 0);
    QCOMPARE(cmd(openCommand(file("tone.mp3"), "m1")), 0);
    QCOMPARE(cmd("close WAVEAUDIO"), 0);
    QCOMPARE(ask("status w1 mode"), QString("error 263"));
    QCOMPARE(ask("status w2 mode"), QString("error 263"));
    QCOMPARE(ask("status m1 mode"), QString("stopped"));
    QCOMPARE(cmd("close avivideo"), 0); // none open: fine
    QCOMPARE(cmd("close nosuchalias"), err::kInvalidDeviceName);
    Receiver receiver;
    QCOMPARE(send("play m1 notify", nullptr, 0, &receiver), 0);
    QCOMPARE(cmd("close all"), 0);
    QCOMPARE(ask("status m1 mode"), QString("error 263"));
    QTRY_COMPARE(receiver.codes, QList<int>{4});
}

QTEST_MAIN(DevicesTest)
#include "test_mci_devices.moc"
