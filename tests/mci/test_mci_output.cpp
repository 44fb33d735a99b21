// What devices send to their outputs: sound to a capturing sink, video to its window, and
// what happens without a usable output or soundfont.

#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "fixtures.h"
#include "mci_test_support.h"
#include "platform/mci/errors.h"
#include "platform/mci/mci.h"
#include "platform/mci/video_window.h"

using namespace zarvi::mci;
using namespace mcitest;

class OutputTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void soundReachesTheSink_data();
    void soundReachesTheSink();
    void playlistPlaysAsOneStream();
    void noSoundOutputStillRealTime();
    void stalledOutputFailsInsteadOfHanging();
    void videoWindow();
    void missingSoundfont();

private:
    QString file(const char* name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void OutputTest::initTestCase() {
    QVERIFY(dir_.isValid());
    QString failure;
    QVERIFY2(fixtures::makeAll(dir_.path(), &failure), qPrintable(failure));
}

void OutputTest::cleanup() {
    resetEngine();
}

void OutputTest::soundReachesTheSink_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("seconds");
    QTest::newRow("wav") << "tone.wav" << 1.0;
    QTest::newRow("mp3") << "tone.mp3" << 1.0;
    QTest::newRow("aiff") << "tone.aiff" << 0.5;
    QTest::newRow("midi") << "song.mid" << 0.8;
    QTest::newRow("avi") << "clip.avi" << 1.0;
}

void OutputTest::soundReachesTheSink() {
    QFETCH(QString, name);
    QFETCH(double, seconds);
    const QString captured = dir_.filePath("captured-" + name + ".wav");
    qputenv("ZARVI_AUDIO_SINK", captureSink(captured).toUtf8());
    QCOMPARE(cmd(openCommand(file(name.toUtf8()))), 0);
    QCOMPARE(cmd("play dede wait"), 0);
    QCOMPARE(cmd("close dede"), 0);
    double length = 0, rms = 0;
    QVERIFY(fixtures::soundStats(captured, &length, &rms));
    QVERIFY2(qAbs(length - seconds) < 0.12, qPrintable(QString::number(length)));
    QVERIFY2(rms > 0.002, qPrintable(QString::number(rms))); // silence is 0
}

void OutputTest::playlistPlaysAsOneStream() {
    const QString captured = dir_.filePath("captured-list.wav");
    qputenv("ZARVI_AUDIO_SINK", captureSink(captured).toUtf8());
    Receiver receiver;
    QCOMPARE(cmd(openCommand(file("list.m3u"))), 0);
    const int length = ask("status dede length").toInt();
    QVERIFY(qAbs(length - 2000) < 60);
    QCOMPARE(send("play dede notify", nullptr, 0, &receiver), 0);
    QTRY_VERIFY_WITH_TIMEOUT(ask("status dede position").toInt() > 1100, 4000); // second entry
    QTRY_COMPARE_WITH_TIMEOUT(receiver.codes, QList<int>{1}, 4000);
    QCOMPARE(ask("status dede position").toInt(), length);
    QCOMPARE(cmd("close dede"), 0);
    double seconds = 0, rms = 0;
    QVERIFY(fixtures::soundStats(captured, &seconds, &rms));
    // the entries follow each other in one stream: the sink got both, without a gap
    QVERIFY2(qAbs(seconds - 2.0) < 0.12, qPrintable(QString::number(seconds)));
    QVERIFY(rms > 0.01);

    qputenv("ZARVI_AUDIO_SINK", "fakesink sync=true");
    QCOMPARE(cmd(openCommand(file("list.m3u"))), 0);
    QCOMPARE(cmd("seek dede to 1500"), 0);
    QCOMPARE(ask("status dede position"), QString("1500"));
    QElapsedTimer t;
    t.start();
    QCOMPARE(cmd("play dede wait"), 0);
    QVERIFY(t.elapsed() < 1500); // only the rest of the second entry played
    QCOMPARE(ask("status dede position").toInt(), length);
}

void OutputTest::noSoundOutputStillRealTime() {
    qputenv("ZARVI_AUDIO_SINK", "nosuchsinkelement");
    QCOMPARE(cmd(openCommand(file("tone.wav"))), 0);
    QVERIFY(ask("info dede output").contains("fakesink"));
    QVERIFY(!takeOutputWarning().isEmpty());
    QVERIFY(takeOutputWarning().isEmpty()); // told once
    QElapsedTimer t;
    t.start();
    QCOMPARE(cmd("play dede wait"), 0);
    QVERIFY2(t.elapsed() >= 900, qPrintable(QString::number(t.elapsed())));
}

// An output that never takes a buffer never prerolls: the play is restarted, then fails.
void OutputTest::stalledOutputFailsInsteadOfHanging() {
    qputenv("ZARVI_AUDIO_SINK", "valve drop=true ! fakesink sync=true");
    qputenv("ZARVI_MCI_STALL_MS", "300"); // instead of waiting out the production bound
    const auto restore = qScopeGuard([] { qunsetenv("ZARVI_MCI_STALL_MS"); });
    Receiver receiver;
    QCOMPARE(cmd(openCommand(file("tone.wav"))), 0);
    QCOMPARE(send("play dede notify", nullptr, 0, &receiver), 0);
    QTRY_COMPARE_WITH_TIMEOUT(receiver.codes, QList<int>{kNotifyFailure}, 15000);
    QCOMPARE(ask("status dede mode"), QString("not ready"));
    QCOMPARE(cmd("play dede from 0 wait"), err::kDeviceNotReady);
    QCOMPARE(cmd("close dede"), 0);
}

void OutputTest::videoWindow() {
    qputenv("ZARVI_VIDEO_SINK", "");
    QCOMPARE(cmd(openCommand(file("clip.avi"))), 0);
    const auto window = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<VideoWindow*>(w)) return v;
        return static_cast<VideoWindow*>(nullptr);
    };
    QVERIFY(!window() || !window()->isVisible()); // shown from play on
    QCOMPARE(cmd("play dede"), 0);
    QTRY_VERIFY(window() && window()->isVisible());
    QCOMPARE(window()->windowTitle(), QString("clip.avi"));
    QCOMPARE(window()->size(), QSize(160, 120));
    QTRY_VERIFY_WITH_TIMEOUT(window()->framesShown() >= 5, 4000);
    const QImage shot = window()->grab().toImage();
    QVERIFY(shot.pixel(10, 10) != shot.pixel(150, 10)); // test pattern bars, not a blank window
    QTRY_COMPARE_WITH_TIMEOUT(ask("status dede mode"), QString("stopped"), 4000);
    QVERIFY(window()->isVisible()); // stays until close
    // A play that waits for its end shows its pictures while it waits.
    const int before = window()->framesShown();
    QCOMPARE(cmd("play dede from 0 wait"), 0);
    QVERIFY2(window()->framesShown() >= before + 5,
             qPrintable(QString::number(window()->framesShown() - before)));
    QCOMPARE(cmd("close dede"), 0);
    QVERIFY(!window());
}

void OutputTest::missingSoundfont() {
    qputenv("ZARVI_SOUNDFONT_PATH", "/nonexistent/soundfonts:/also/missing");
    const int rc = cmd(openCommand(file("song.mid")));
    const QString text = errorString(rc);
    qunsetenv("ZARVI_SOUNDFONT_PATH");
    QCOMPARE(rc, err::kCannotLoadDriver);
    QVERIFY(text.contains("soundfont"));
    QVERIFY(text.contains("/nonexistent/soundfonts") && text.contains("/also/missing"));
    QCOMPARE(cmd(openCommand(file("song.mid"))), 0);
    QVERIFY(ask("info dede product").startsWith("FluidSynth"));
}

QTEST_MAIN(OutputTest)
#include "test_mci_output.moc"
