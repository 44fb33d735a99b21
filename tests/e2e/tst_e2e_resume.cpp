// Resume where I left off, with the real program: a file of one tone per second is played,
// the program is quit or killed, and the next start without a path is listened to. The tone
// heard first, and for how long, tells where in the file it went on.
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "tests/e2e/media_fixtures.h"
#include <signal.h>

using namespace zarvi::e2e;

namespace {

// Second n of the file sounds at kSteps[n]; each tone a quarter above the one before, so that
// neighbours never pass for one pitch.
const QVector<int> kSteps{250, 312, 390, 488, 610, 763, 954, 1192, 1490, 1863};

bool writeSteps(const QString& path) {
    constexpr int rate = 44100;
    QByteArray pcm;
    QDataStream samples(&pcm, QIODevice::WriteOnly);
    samples.setByteOrder(QDataStream::LittleEndian);
    for (int hz : kSteps)
        for (int i = 0; i < rate; ++i)
            samples << qint16(12000 * std::sin(2 * M_PI * hz * i / rate));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + pcm.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(pcm.size());
    out.writeRawData(pcm.constData(), int(pcm.size()));
    return f.error() == QFile::NoError;
}

// Where the file went on, in milliseconds, from the first tone heard: the rest of its second
// was heard. -1 when the first tone is none of the file's.
int resumedAtMs(const QVector<ToneRun>& runs) {
    for (const ToneRun& run : runs) {
        if (run.hz == 0 || run.milliseconds < 100) continue; // silence, or a tone's edge
        for (int n = 0; n < kSteps.size(); ++n)
            if (std::abs(run.hz - kSteps[n]) <= kSteps[n] / 12)
                return (n + 1) * 1000 - run.milliseconds;
        return -1;
    }
    return -1;
}

} // namespace

class TstE2eResume : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString file_;

    static QString settingsFile() {
        return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Zarvi/Zarvi.conf";
    }
    void writeSettings() {
        QDir().mkpath(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Zarvi");
        QFile conf(settingsFile());
        QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write("[Options]\nStartup=3\nAuto=0\nAutoPlay=1\nSubDir=0\n");
    }
    static QString stored(const QString& key) {
        QFile conf(settingsFile());
        if (!conf.open(QIODevice::ReadOnly)) return {};
        for (const QByteArray& line : conf.readAll().split('\n'))
            if (line.startsWith(key.toUtf8() + '='))
                return QString::fromUtf8(line.mid(key.size() + 1));
        return {};
    }
    static QProcess* zarvi(const QStringList& args, const Capture& capture) {
        Q_UNUSED(capture); // its sink is in the environment the program inherits
        auto* p = new QProcess;
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(qEnvironmentVariable("ZARVI_BUILD_DIR") + "/zarvi", args);
        return p;
    }
    static void end(QProcess* p, int signal) {
        ::kill(pid_t(p->processId()), signal);
        if (!p->waitForFinished(15000)) p->kill();
        p->waitForFinished(5000);
        delete p;
    }
    // The next start without a path: where the file went on, as heard.
    int resumeHeard(const QString& name) {
        Capture capture(dir_.filePath(name));
        QProcess* z = zarvi({}, capture);
        const bool heard = QTest::qWaitFor([&capture] { return capture.heardMs() >= 1500; }, 20000);
        end(z, SIGTERM);
        if (!heard) return -2;
        const QVector<ToneRun> runs = capture.runs();
        qInfo("heard after the start: %s", qPrintable(describe(runs)));
        return resumedAtMs(runs);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QDir().mkpath(dir_.filePath("music"));
        // A first file in the folder, so that going on with the first file is no resume.
        QVERIFY(writeTone(dir_.filePath("music/a.wav"), 2500, 3000));
        file_ = dir_.filePath("music/steps.wav");
        QVERIFY(writeSteps(file_));
        // The same steps as an MP3, which resumes through a seek of the MPEG audio parser.
        QCOMPARE(QProcess::execute("ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-i", file_,
                                              "-c:a", "libmp3lame", "-b:a", "128k",
                                              dir_.filePath("music/steps.mp3")}),
                 0);
    }

    void quitAtThreeSecondsResumesThere_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("wave") << "steps.wav";
        QTest::newRow("MP3") << "steps.mp3";
    }
    void quitAtThreeSecondsResumesThere() {
        QFETCH(QString, name);
        const QString file = dir_.filePath("music/" + name);
        writeSettings();
        int heardAtQuit = 0;
        {
            Capture capture(dir_.filePath(name + ".first.raw"));
            QProcess* z = zarvi({file}, capture);
            QTRY_VERIFY_WITH_TIMEOUT(capture.heardMs() >= 3000, 20000);
            heardAtQuit = capture.heardMs();
            end(z, SIGTERM);
        }
        QCOMPARE(stored("LastFile"), file);
        const int storedMs = stored("LastPosition").toInt();
        qInfo("heard %d ms before the quit, stored %d ms", heardAtQuit, storedMs);
        QVERIFY2(std::abs(storedMs - 3000) <= 500, qPrintable(stored("LastPosition")));

        const int resumed = resumeHeard(name + ".second.raw");
        QVERIFY2(std::abs(resumed - 3000) <= 500, qPrintable(QString::number(resumed)));
    }

    void killedWhilePlayingResumesWithinFiveSeconds() {
        writeSettings();
        int heardAtKill = 0;
        {
            Capture capture(dir_.filePath("killed.raw"));
            QProcess* z = zarvi({file_}, capture);
            QTRY_VERIFY_WITH_TIMEOUT(capture.heardMs() >= 7000, 30000);
            heardAtKill = capture.heardMs();
            end(z, SIGKILL);
        }
        const int resumed = resumeHeard("after-kill.raw");
        qInfo("killed after %d ms heard, resumed at %d ms", heardAtKill, resumed);
        QVERIFY2(resumed >= 0 && resumed <= heardAtKill && heardAtKill - resumed <= 5500,
                 qPrintable(QString::number(resumed)));
    }

    void aDeletedLastFileFallsBackToTheFirst() {
        writeSettings();
        {
            Capture capture(dir_.filePath("before-delete.raw"));
            QProcess* z = zarvi({file_}, capture);
            QTRY_VERIFY_WITH_TIMEOUT(capture.heardMs() >= 1500, 20000);
            end(z, SIGTERM);
        }
        QCOMPARE(stored("LastFile"), file_);
        QVERIFY(QFile::rename(file_, dir_.filePath("steps.wav.away")));
        Capture capture(dir_.filePath("deleted.raw"));
        QProcess* z = zarvi({}, capture);
        QTRY_VERIFY_WITH_TIMEOUT(capture.heardMs() >= 1000, 20000);
        end(z, SIGTERM);
        QVERIFY(QFile::rename(dir_.filePath("steps.wav.away"), file_));
        const QVector<ToneRun> runs = capture.runs();
        QVERIFY2(!runs.isEmpty(), "nothing heard");
        int first = 0; // the first tone heard: the first file's, from its start
        for (const ToneRun& r : runs)
            if (r.hz && r.milliseconds >= 100) {
                first = r.hz;
                break;
            }
        QVERIFY2(std::abs(first - 2500) <= 200, qPrintable(describe(runs)));
        QCOMPARE(stored("LastFile"), dir_.filePath("music/a.wav"));
    }
};

QTEST_GUILESS_MAIN(TstE2eResume)
#include "tst_e2e_resume.moc"
