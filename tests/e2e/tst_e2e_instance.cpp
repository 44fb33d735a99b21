// The real program started twice: the second start hands its folder to the first and ends
// without a window of its own; a second start without arguments changes nothing the user hears.
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/e2e/media_fixtures.h"
#include <signal.h>

using namespace zarvi::e2e;

namespace {

bool near(int hz, int expected) {
    return std::abs(hz - expected) <= expected / 12;
}

} // namespace

class TstE2eInstance : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString capture_;

    QProcess* zarvi(const QStringList& args) {
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZARVI_AUDIO_SINK",
                   QStringLiteral("audioconvert ! audioresample ! "
                                  "audio/x-raw,format=S16LE,channels=1,rate=%1 ! filesink "
                                  "location=%2 append=true buffer-mode=unbuffered sync=true")
                       .arg(kCaptureRate)
                       .arg(capture_));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(qEnvironmentVariable("ZARVI_BUILD_DIR") + "/zarvi", args);
        return p;
    }

    static void end(QProcess* p) {
        ::kill(pid_t(p->processId()), SIGTERM);
        if (!p->waitForFinished(10000)) p->kill();
        p->waitForFinished(5000);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QDir().mkpath(dir_.filePath("first"));
        QDir().mkpath(dir_.filePath("other"));
        QVERIFY(writeTone(dir_.filePath("first/long.wav"), 440, 2500));
        QVERIFY(writeTone(dir_.filePath("other/short.wav"), 660, 600));
        QDir().mkpath(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Zarvi");
        QFile conf(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Zarvi/Zarvi.conf");
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[Options]\nAuto=0\n");
    }

    void secondStartHandsItsFolderOver() {
        capture_ = dir_.filePath("handover.raw");
        QProcess* first = zarvi({dir_.filePath("first")});
        QVERIFY(first->waitForStarted());
        // 600 ms of the first file heard
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(capture_).size() > kCaptureRate * 2 * 6 / 10, 10000);

        QProcess* second = zarvi({dir_.filePath("other")});
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitCode(), 0);
        QTest::qWait(1500);
        QCOMPARE(first->state(), QProcess::Running);
        end(first);

        // the first instance left its file for the other folder's
        const QVector<ToneRun> runs = toneRuns(readCapture(capture_));
        QVector<int> order;
        for (const ToneRun& r : runs)
            if (r.hz && r.milliseconds >= 300) order << (near(r.hz, 440) ? 440 : r.hz);
        QVERIFY2(order.size() == 2 && order[0] == 440 && near(order[1], 660),
                 qPrintable(describe(runs)));
    }

    void secondStartWithoutArgumentsOnlyRaises() {
        capture_ = dir_.filePath("raise.raw");
        QProcess* first = zarvi({dir_.filePath("first")});
        QVERIFY(first->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(capture_).size() > 4000, 10000);

        QProcess* second = zarvi({});
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitCode(), 0);
        QTest::qWait(2800); // past the end of the first file
        end(first);

        // one uninterrupted play of the first file, nothing else
        QVector<ToneRun> heard;
        const QVector<ToneRun> runs = toneRuns(readCapture(capture_));
        for (const ToneRun& r : runs)
            if (r.hz && r.milliseconds >= 100) heard << r;
        QVERIFY2(heard.size() == 1 && near(heard[0].hz, 440) && heard[0].milliseconds >= 2300,
                 qPrintable(describe(runs)));
    }
};

QTEST_GUILESS_MAIN(TstE2eInstance)
#include "tst_e2e_instance.moc"
