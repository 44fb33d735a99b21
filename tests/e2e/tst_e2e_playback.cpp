// A folder of generated media played through the real main window and real GStreamer, checked
// by what a capturing audio sink received.
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "app/messages.h"
#include "platform/mci/errors.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"
#include "playback/frmimage.h"
#include "playback/playback_text.h"
#include "tests/app/apptesting.h"
#include "tests/e2e/media_fixtures.h"
#include <fcntl.h>
#include <unistd.h>

using namespace zarvi;
using namespace zarvi::e2e;
using namespace zarvi::testing;

namespace {

// Runs of at least `minMs` that are not silence.
QVector<ToneRun> tones(const QVector<ToneRun>& runs, int minMs = 300) {
    QVector<ToneRun> out;
    for (const ToneRun& r : runs)
        if (r.hz != 0 && r.milliseconds >= minMs) out.push_back(r);
    return out;
}

bool near(int hz, int expected) {
    return std::abs(hz - expected) <= expected / 12;
}

void resetSettings() {
    QFile::remove(settings::settingsFilePath());
    settings::write("Options", "ImageDelay", "500");
    settings::write("Options", "Startup", "0");
    settings::write("Options", "Images", "1");
}

} // namespace

class TstE2ePlayback : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QStringList messages_;

    QString folder(const QString& name) {
        const QString path = dir_.filePath(name);
        QDir().mkpath(path);
        return path;
    }

    std::unique_ptr<Form1> start(const QString& path) {
        messages_.clear();
        auto w = std::make_unique<Form1>(path);
        startWindow(*w);
        return w;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        setMessageSink([this](QMessageBox::Icon, const QString& text) { messages_ << text; });
        const QString media = folder("media");
        QVERIFY(writeTone(media + "/a.wav", 440, 600));
        QVERIFY(writeTone(media + "/b.wav", 660, 600));
        QVERIFY(writeTone(media + "/c.wav", 880, 600));
        QVERIFY(writeMidi(media + "/d.mid", 72, 500));
        QVERIFY(writeImage(media + "/e.bmp", 64, 48));
        const QString two = folder("two");
        QVERIFY(writeTone(two + "/a.wav", 440, 600));
        QVERIFY(writeTone(two + "/b.wav", 660, 600));
        QVERIFY(writeTone(folder("long") + "/long.wav", 440, 3000));
        QVERIFY(writeTone(folder("five") + "/five.wav", 440, 5000));
    }

    void playsTheFolderInListOrder() {
        resetSettings();
        settings::write("Options", "WrapAround", "1");
        Capture capture(dir_.filePath("order.raw"));
        QVERIFY(capture.ok());
        auto w = start(dir_.filePath("media"));

        QCOMPARE(w->context()->CurrentIndex(), 0);
        QCOMPARE(named(*w).lblFormat->text(), QStringLiteral("44100Hz 16bit Mono"));
        QCOMPARE(named(*w).lblFormat->toolTip(),
                 QStringLiteral("Format: PCM - MCI device: waveaudio"));
        QCOMPARE(named(*w).lblLength->text(), QStringLiteral("600ms"));
        QCOMPARE(named(*w).lblBPS->text(), QLocale().toString(86.1, 'f', 1) + "Kbps");
        QVERIFY(named(*w).lblSize->text().endsWith("Kb"));
        QCOMPARE(named(*w).lblNum->text(), QStringLiteral("1/5"));
        QCOMPARE(named(*w).lblNum->toolTip(), QStringLiteral("20%"));
        QVERIFY(named(*w).cmbWav->toolTip().contains(" - Last saved "));

        QTRY_COMPARE_WITH_TIMEOUT(w->context()->CurrentIndex(), 3, 15000);
        QCOMPARE(named(*w).lblFormat->toolTip(), QStringLiteral("MCI device: sequencer"));
        QCOMPARE(named(*w).lblBPS->text(), QStringLiteral("n/a"));

        QTRY_VERIFY_WITH_TIMEOUT(
            w->context()->CurrentIndex() == 4 && named(*w).frmImage->isVisible(), 15000);
        QElapsedTimer shown;
        shown.start();
        QCOMPARE(named(*w).lblFormat->text(), QStringLiteral("Raster Image"));
        QCOMPARE(named(*w).lblLength->text(), QStringLiteral("48x64"));
        QCOMPARE(named(*w).frmImage->size(), QSize(64, 48));
        QCOMPARE(named(*w).frmImage->windowTitle(), dir_.filePath("media/e.bmp"));
        QVERIFY(!named(*w).SliderTime->isEnabled());

        // The image stays for ImageDelay, then the list wraps to the first file.
        QTRY_COMPARE_WITH_TIMEOUT(w->context()->CurrentIndex(), 0, 5000);
        QVERIFY2(shown.elapsed() >= 400, qPrintable(QString::number(shown.elapsed())));
        QVERIFY(!named(*w).frmImage->isVisible());
        // The first file sounds again: keep it until the output has taken 400 ms more of it,
        // however busy the machine (a fixed wait heard only 250 ms under load).
        const int heardAtWrap = capture.heardMs();
        QTRY_VERIFY_WITH_TIMEOUT(capture.heardMs() - heardAtWrap >= 400, 5000);
        w.reset();

        const QVector<ToneRun> runs = capture.runs();
        const QString what = describe(runs);
        const QVector<ToneRun> heard = tones(runs);
        QVERIFY2(heard.size() >= 4, qPrintable(what));
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(near(heard[i].hz, 440 + 220 * i), qPrintable(what));
            QVERIFY2(heard[i].milliseconds >= 450 && heard[i].milliseconds <= 750,
                     qPrintable(what));
        }
        // The wrap goes to the first file: the next file tone after the third is the first's
        // (on a busy machine the second may have begun before the window was closed).
        const auto fileTone = [](const ToneRun& r) {
            return near(r.hz, 440) || near(r.hz, 660) || near(r.hz, 880);
        };
        const auto wrap = std::find_if(heard.begin() + 3, heard.end(), fileTone);
        QVERIFY2(wrap != heard.end() && near(wrap->hz, 440), qPrintable(what));
        // the MIDI note sounds between the last tone and the wrap
        int between = 0;
        bool afterThird = false;
        for (const ToneRun& r : runs) {
            if (r.milliseconds >= 300 && near(r.hz, 880)) {
                afterThird = true;
                continue;
            }
            if (afterThird && r.milliseconds >= 300 && near(r.hz, 440)) break;
            if (afterThird && r.hz != 0) between += r.milliseconds;
        }
        QVERIFY2(between >= 150, qPrintable(what));
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join("; ")));
    }

    void loopModeRestartsTheFile_data() {
        QTest::addColumn<QString>("smartLoop");
        QTest::newRow("device loop at each end") << "0";
        QTest::newRow("small wave through the sound channel") << "1";
    }
    void loopModeRestartsTheFile() {
        QFETCH(QString, smartLoop);
        resetSettings();
        settings::write("Options", "Loop", "1");
        settings::write("Options", "Auto", "0");
        settings::write("Options", "SmartLoop", smartLoop);
        Capture capture(dir_.filePath("loop" + smartLoop + ".raw"));
        auto w = start(dir_.filePath("two"));
        QVERIFY(pressed(*w, "loop"));
        QVERIFY(!pressed(*w, "auto"));
        QTest::qWait(2300);
        QCOMPARE(w->context()->CurrentIndex(), 0);
        if (smartLoop == "1") {
            // the device stands idle during a smart loop: pause finds nothing playing
            w->MCIpause();
            const int before = capture.heardMs();
            QTest::qWait(300);
            QVERIFY(capture.heardMs() - before >= 200);
        }
        w->MCIstop();
        QTest::qWait(150);
        const int stopped = capture.heardMs();
        QTest::qWait(400);
        QVERIFY2(capture.heardMs() - stopped < 120,
                 qPrintable(QString::number(capture.heardMs() - stopped)));
        w.reset();
        const QVector<ToneRun> runs = capture.runs();
        int ms440 = 0;
        for (const ToneRun& r : tones(runs, 100)) {
            QVERIFY2(near(r.hz, 440), qPrintable(describe(runs)));
            ms440 += r.milliseconds;
        }
        QVERIFY2(ms440 >= 1500, qPrintable(describe(runs)));
    }

    // Stop silences what actually plays, the device or the sound loop, even when the play
    // modes changed since it started and would now pick the other one.
    void stopSilencesWhatPlays_data() {
        QTest::addColumn<bool>("soundLoop");
        QTest::newRow("loop mode switched on while the device plays") << false;
        QTest::newRow("smart looping unchecked while the sound loop plays") << true;
    }
    void stopSilencesWhatPlays() {
        QFETCH(bool, soundLoop);
        resetSettings();
        settings::write("Options", "Loop", soundLoop ? "1" : "0");
        settings::write("Options", "Auto", "0");
        settings::write("Options", "SmartLoop", "1");
        Capture capture(dir_.filePath(QStringLiteral("stop%1.raw").arg(soundLoop)));
        auto w = start(dir_.filePath("two"));
        QCOMPARE(pressed(*w, "loop"), soundLoop);
        if (soundLoop)
            settings::write("Options", "SmartLoop", "0");
        else
            w->LoopMode();
        // past the 600 ms file: it started again
        QTRY_VERIFY_WITH_TIMEOUT(capture.heardMs() >= 900, 10000);
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QCOMPARE(w->context()->transport(), BrowsingContext::Transport::Stopped);
        const int stopped = capture.heardMs();
        QTest::qWait(1000);
        QVERIFY2(capture.heardMs() - stopped < 150,
                 qPrintable(QString::number(capture.heardMs() - stopped)));
    }

    void transportActsOnWhatIsHeard() {
        resetSettings();
        settings::write("Options", "Auto", "0");
        Capture capture(dir_.filePath("transport.raw"));
        auto w = start(dir_.filePath("long"));
        QCOMPARE(named(*w).lblLength->text(), QStringLiteral("0:03"));
        QTRY_VERIFY_WITH_TIMEOUT(capture.heardMs() >= 600, 5000);
        QVERIFY(named(*w).Timer1->isActive());
        QTRY_VERIFY(named(*w).SliderTime->value() > 0);
        QTRY_VERIFY(!named(*w).lblPos->text().trimmed().isEmpty());
        QCOMPARE(named(*w).lblPos->text().size(), 12);

        // pause: nothing more is heard; resume: it goes on (the transport toolbar's buttons)
        action(*w, "pause")->trigger();
        QVERIFY(!named(*w).Timer1->isActive());
        QTest::qWait(150);
        const int paused = capture.heardMs();
        QTest::qWait(500);
        QVERIFY2(capture.heardMs() - paused < 120,
                 qPrintable(QString::number(capture.heardMs() - paused)));
        // the time label toggles to remaining time; the position stands still while paused
        const int at = named(*w).SliderTime->value();
        tick(*w);
        QCOMPARE(named(*w).lblPos->text(), playback::positionText(at));
        QTest::mouseClick(named(*w).lblPos, Qt::LeftButton);
        QCOMPARE(named(*w).lblPos->toolTip(), QStringLiteral("Remaining Time"));
        tick(*w);
        QCOMPARE(named(*w).lblPos->text(), playback::positionText(3000 - at));
        QTest::mouseClick(named(*w).lblPos, Qt::LeftButton);
        QCOMPARE(named(*w).lblPos->toolTip(), QStringLiteral("Elapsed Time"));

        action(*w, "pause")->trigger();
        QVERIFY(named(*w).Timer1->isActive());
        QTest::qWait(500);
        QVERIFY(capture.heardMs() - paused >= 300);

        // stop: silence, rewound
        action(*w, "stop")->trigger();
        QCOMPARE(named(*w).SliderTime->value(), 0);
        QTest::qWait(150);
        const int stopped = capture.heardMs();
        QTest::qWait(400);
        QVERIFY(capture.heardMs() - stopped < 120);

        // play from the start, then seek to 2.5 s: only the last half second follows
        action(*w, "play")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(capture.heardMs() - stopped >= 300, 3000);
        QTest::mousePress(named(*w).SliderTime, Qt::LeftButton);
        QVERIFY(!named(*w).Timer1->isActive());
        const int beforeSeek = capture.heardMs() - stopped;
        named(*w).SliderTime->setValue(2500);
        QTest::mouseRelease(named(*w).SliderTime, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(named(*w).Timer1->isActive(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!named(*w).Timer1->isActive(), 4000); // the end of the stream
        QCOMPARE(named(*w).SliderTime->value(), named(*w).SliderTime->maximum());
        QTest::qWait(200);
        const int afterStart = capture.heardMs() - stopped;
        QVERIFY2(afterStart - beforeSeek >= 350 && afterStart - beforeSeek <= 800,
                 qPrintable(QStringLiteral("%1 then %2").arg(beforeSeek).arg(afterStart)));
        QCOMPARE(w->context()->CurrentIndex(), 0);
        w.reset();
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join("; ")));
    }

    // The timer wakes when the label's second or the handle's pixel changes: minimised, about
    // once a second; shown, what it shows keeps up with the play in both label modes.
    void theLabelAndTheSliderKeepUpWithThePlay() {
        resetSettings();
        settings::write("Options", "Auto", "0");
        auto w = start(dir_.filePath("five"));
        QTRY_VERIFY_WITH_TIMEOUT(w->positionMs() > 100, 5000);
        constexpr int kLagMs = 300; // a tick late on a busy machine
        auto shownIsRecent = [&](bool remaining) {
            const qint64 pos = w->positionMs();
            const QString label = named(*w).lblPos->text();
            for (qint64 back = 0; back <= kLagMs; back += 10) {
                const qint64 then = std::max<qint64>(0, pos - back);
                if (label == playback::positionText(double(remaining ? 5000 - then : then)))
                    return named(*w).SliderTime->value() >= pos - kLagMs - 50;
            }
            return false;
        };
        auto keepsUp = [&](bool remaining) {
            QElapsedTimer spent;
            spent.start();
            while (spent.elapsed() < 1100) { // past a change of the second
                QTest::qWait(10);
                QVERIFY2(shownIsRecent(remaining),
                         qPrintable(QStringLiteral("at %1 ms: label \"%2\", slider %3")
                                        .arg(w->positionMs())
                                        .arg(named(*w).lblPos->text())
                                        .arg(named(*w).SliderTime->value())));
            }
        };

        w->showMinimized();
        QTRY_VERIFY(w->isMinimized());
        int ticks = 0;
        QObject::connect(named(*w).Timer1, &QTimer::timeout, w.get(), [&ticks] { ++ticks; });
        QTest::qWait(1500);
        QVERIFY2(ticks <= 4, qPrintable(QString::number(ticks)));
        QVERIFY(shownIsRecent(false));
        w->showNormal();
        QTRY_VERIFY(!w->isMinimized());

        keepsUp(false);
        QTest::mouseClick(named(*w).lblPos, Qt::LeftButton);
        tick(*w); // the new mode shows from the next tick on
        keepsUp(true);
        QVERIFY(w->positionMs() < 4900); // all of it while playing
    }

    // Between reads of the device the handle follows the clock; a play that stops without the
    // window knowing (a stall) is shown at most a second ahead, its label never, and once
    // read it is shown where it stands.
    void aPlayStoppedUnseenIsNotShownRunningOn() {
        resetSettings();
        settings::write("Options", "Auto", "0");
        auto w = start(dir_.filePath("five"));
        QTRY_VERIFY_WITH_TIMEOUT(w->positionMs() > 300, 5000);
        QVERIFY(mci::send(QStringLiteral("pause dede")) == 0); // behind the window's back
        const qint64 stood = w->positionMs();
        QVERIFY(named(*w).Timer1->isActive());
        auto labelNotAhead = [&] {
            for (qint64 back = 0; back <= stood; back += 10)
                if (named(*w).lblPos->text() == playback::positionText(double(stood - back)))
                    return true;
            return false;
        };
        QElapsedTimer spent;
        spent.start();
        while (spent.elapsed() < 1600) {
            QTest::qWait(10);
            const int shown = named(*w).SliderTime->value();
            QVERIFY2(shown <= stood + 1000 + 60,
                     qPrintable(QStringLiteral("slider %1, play at %2").arg(shown).arg(stood)));
            QVERIFY2(labelNotAhead(), qPrintable(named(*w).lblPos->text()));
        }
        // Read once, it is not guessed at any more.
        QCOMPARE(named(*w).SliderTime->value(), int(stood));
        QCOMPARE(named(*w).lblPos->text(), playback::positionText(double(stood)));
        // Going on unseen as well, it is shown moving again.
        QVERIFY(mci::send(QStringLiteral("resume dede")) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(named(*w).SliderTime->value() > stood + 300, 2000);
    }

    void onlyASuccessfulEndAdvances() {
        resetSettings();
        settings::write("Options", "AutoPlay", "0");
        Capture capture(dir_.filePath("notify.raw"));
        auto w = start(dir_.filePath("two"));
        QVERIFY(pressed(*w, "auto"));
        for (int code : {mci::kNotifySuperseded, mci::kNotifyAborted, mci::kNotifyFailure})
            QCoreApplication::postEvent(w.get(), new mci::NotifyEvent(code, 0));
        QTest::qWait(100);
        QCOMPARE(w->context()->CurrentIndex(), 0);
        QCoreApplication::postEvent(w.get(), new mci::NotifyEvent(mci::kNotifySuccessful, 0));
        QTRY_COMPARE(w->context()->CurrentIndex(), 1);
        QTest::qWait(300);
        QCOMPARE(capture.heardMs(), 0); // auto play is off: shown, not played
    }

    void snapsToTheScreenEdges() {
        resetSettings();
        auto w = start(QString());
        QTRY_VERIFY(w->isVisible());
        const QRect screen = w->screen()->geometry();
        const QSize size = w->frameGeometry().size();
        struct Case {
            QPoint to, expected;
        };
        const Case cases[] = {
            {{5, 100}, {0, 100}},
            {{50, 3}, {50, 0}},
            {{screen.width() - size.width() - 4, 100}, {screen.width() - size.width(), 100}},
            {{60, screen.height() - size.height() - 9}, {60, screen.height() - size.height()}},
            {{40, 60}, {40, 60}},
        };
        for (const Case& c : cases) {
            w->move(c.to);
            QTRY_COMPARE(w->frameGeometry().topLeft(), c.expected);
        }
        settings::write("Options", "SnapToViewport", "0");
        w->move(4, 100);
        QTest::qWait(50);
        QCOMPARE(w->frameGeometry().topLeft(), QPoint(4, 100));
    }

    void playerPanelPopsUpThePlaybackMenu() {
        resetSettings();
        auto w = start(QString());
        for (QWidget* target : {named(*w).PicPlayer, static_cast<QWidget*>(named(*w).lblPos)}) {
            QTest::mouseClick(target, Qt::RightButton, {}, QPoint(2, 2));
            QTRY_VERIFY(named(*w).mnuPlayback->isVisible());
            named(*w).mnuPlayback->hide();
        }
        QCOMPARE(named(*w).lblPos->toolTip(),
                 QStringLiteral("Elapsed Time")); // right click: no toggle
    }

    void unreadableFilesAreReported() {
        resetSettings();
        const QString bad = folder("bad");
        QFile wav(bad + "/broken.wav");
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.write(QByteArray(3000, 'x'));
        wav.close();
        QFile png(bad + "/broken.bmp");
        QVERIFY(png.open(QIODevice::WriteOnly));
        png.write("not a picture");
        png.close();
        QVERIFY(writeTone(bad + "/quote.tmp", 440, 300));
        QVERIFY(QFile::rename(bad + "/quote.tmp", bad + "/quote\" type sequencer \".wav"));
        QFile unknown(bad + "/zz.xyz"); // a type of the user's that no device plays
        QVERIFY(unknown.open(QIODevice::WriteOnly));
        unknown.write(QByteArray(2048, 'y'));
        unknown.close();
        Capture capture(dir_.filePath("bad.raw"));
        settings::write("Options", "Auto", "0");
        settings::write("Options", "Other", "1");
        settings::write("Options", "OtherTypes", "xyz");
        auto w = start(bad);
        // broken.bmp sorts first
        QTRY_VERIFY(!messages_.isEmpty());
        QVERIFY2(messages_.first().startsWith("Unable to load " + bad + "/broken.bmp."),
                 qPrintable(messages_.first()));

        messages_.clear();
        w->context()->setCurrentIndex(1);
        w->Suona();
        QVERIFY(!messages_.isEmpty());
        const QString head = "Cannot open " + bad + "/broken.wav\r\n\r\n";
        QVERIFY2(messages_.first().startsWith(head), qPrintable(messages_.first()));
        QVERIFY2(messages_.first().size() > head.size(), qPrintable(messages_.first()));
        // the counter reads 0/0, the size still describes the file
        QCOMPARE(named(*w).lblNum->text(), QStringLiteral("0/0"));
        QCOMPARE(named(*w).lblSize->text(), QStringLiteral("2.9Kb"));
        QVERIFY(named(*w).cmbWav->toolTip().contains(" - Last saved "));

        // a double quote travels doubled in the open command: the file plays, and the rest of
        // its name is never read as command keywords
        messages_.clear();
        w->context()->setCurrentIndex(2);
        w->Suona();
        QCOMPARE(w->context()->CurrentFile(), bad + "/quote\" type sequencer \".wav");
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join("; ")));
        QCOMPARE(named(*w).lblFormat->text(), QStringLiteral("44100Hz 16bit Mono"));
        QCOMPARE(named(*w).lblFormat->toolTip(),
                 QStringLiteral("Format: PCM - MCI device: waveaudio"));

        // no device type for the file, nor does any installed type open it: the reason shown
        // is the first refusal's, not the fallback's
        messages_.clear();
        w->context()->setCurrentIndex(3);
        w->Suona();
        QCOMPARE(w->context()->CurrentFile(), bad + "/zz.xyz");
        QCOMPARE(messages_.value(0), "Cannot open " + bad + "/zz.xyz\r\n\r\n" +
                                         mci::errorString(mci::err::kInvalidDeviceName));
        QCOMPARE(named(*w).lblSize->text(), QStringLiteral("2.0Kb"));

        // a file gone since the listing shows no size, rather than the last file's (a
        // picture: a device that fails to open clears the labels anyway)
        QVERIFY(QFile::remove(bad + "/broken.bmp"));
        w->context()->setCurrentIndex(0);
        w->Suona();
        QCOMPARE(named(*w).lblSize->text(), QString());
        QCOMPARE(named(*w).lblSize->toolTip(), QString());
        QCOMPARE(named(*w).cmbWav->toolTip(), QString());
    }

    void minimizing_data() {
        QTest::addColumn<QString>("pauseOnMinimize");
        QTest::addColumn<QString>("modeAfter");
        QTest::newRow("plays on by default") << ""
                                             << "playing";
        QTest::newRow("PauseOnMinimize off") << "0"
                                             << "playing";
        QTest::newRow("PauseOnMinimize on") << "1"
                                            << "paused";
    }
    void minimizing() {
        QFETCH(QString, pauseOnMinimize);
        QFETCH(QString, modeAfter);
        resetSettings();
        settings::write("Options", "Auto", "0");
        if (!pauseOnMinimize.isEmpty())
            settings::write("Options", "PauseOnMinimize", pauseOnMinimize);
        auto w = start(dir_.filePath("long"));
        QTRY_COMPARE(w->context()->transport(), BrowsingContext::Transport::Playing);
        w->showMinimized();
        QTRY_VERIFY(w->isMinimized());
        QString mode;
        QCOMPARE(mci::send("status dede mode", &mode, 12), 0);
        QCOMPARE(mode, modeAfter);
        QCOMPARE(w->context()->transport(), modeAfter == "paused"
                                                ? BrowsingContext::Transport::Paused
                                                : BrowsingContext::Transport::Playing);
    }

    void noSoundOutputIsToldOnce() {
        resetSettings();
        qputenv("ZARVI_AUDIO_SINK", "no-such-sound-output-element");
        auto w = start(dir_.filePath("two"));
        QTRY_COMPARE(w->context()->CurrentFile(),
                     dir_.filePath("two") + "/b.wav"); // played on, in real time
        int told = 0;
        for (const QString& m : messages_)
            told += m.contains("sound output") ? 1 : 0;
        QCOMPARE(told, 1);
        w->close();
    }
};

QTEST_MAIN(TstE2ePlayback)
#include "tst_e2e_playback.moc"
