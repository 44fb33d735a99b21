// Where the window comes back after a restart, on a real X server with a window manager
// (Xvfb and Openbox, started here): the manager's frame is what the offscreen platform lacks,
// and a frame is what a start-up could put the window's inner area in place of.
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "apptesting.h"

namespace {

// An X display of its own with Openbox running on it; both end with the object.
class XSession {
public:
    explicit XSession(const QString& folder) {
        server_.start("Xvfb",
                      {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        QDeadlineTimer deadline(20000);
        while (!server_.canReadLine() && !deadline.hasExpired() &&
               server_.state() != QProcess::NotRunning)
            server_.waitForReadyRead(200);
        const QByteArray number = server_.readLine().trimmed();
        if (number.isEmpty()) return;
        display_ = ":" + QString::fromLatin1(number);
        const QString ready = folder + "/wm-ready";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        manager_.setProcessEnvironment(env);
        // Openbox runs the start-up command once it manages the screen.
        manager_.start("openbox", {"--sm-disable", "--startup", "touch " + ready});
        while (!QFile::exists(ready) && !deadline.hasExpired() &&
               manager_.state() != QProcess::NotRunning)
            QTest::qWait(50);
        managed_ = QFile::exists(ready);
    }
    ~XSession() {
        for (QProcess* p : {&manager_, &server_}) {
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
            p->waitForFinished(5000);
        }
    }
    bool ok() const { return managed_; }
    QString display() const { return display_; }

private:
    QProcess server_, manager_;
    QString display_;
    bool managed_ = false;
};

} // namespace

class TestPlacement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void restartsKeepThePosition_data();
    void restartsKeepThePosition();
};

void TestPlacement::restartsKeepThePosition_data() {
    QTest::addColumn<bool>("withPath");
    QTest::newRow("start with a folder") << true;
    QTest::newRow("start without a path") << false;
}

void TestPlacement::restartsKeepThePosition() {
    QFETCH(bool, withPath);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    XSession x(work.path());
    QVERIFY2(x.ok(), "no X server with a window manager (xvfb, openbox)");
    zarvi::testing::FreshSettings fresh;
    const QString media = work.path() + "/media";
    QVERIFY(QDir().mkpath(media));
    QFile wave(media + "/a.wav");
    QVERIFY(wave.open(QIODevice::WriteOnly));
    wave.write(zarvi::testing::silentWave());
    wave.close();
    zarvi::settings::write("Options", "X", "3000");
    zarvi::settings::write("Options", "Y", "3000");
    zarvi::settings::write("Options", "AutoPlay", "0");
    zarvi::settings::write("Options", "SubDir", "0");

    for (int run = 1; run <= 3; ++run) {
        QTemporaryDir runtime;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", x.display());
        env.insert("XDG_CONFIG_HOME", fresh.dir.path());
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("ZARVI_BENCH_FIRST_PAINT", "1");
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("ZARVI_BUILD_DIR") + "/zarvi",
                withPath ? QStringList{media} : QStringList{});
        QVERIFY(p.waitForStarted());
        QByteArray out;
        QDeadlineTimer deadline(20000);
        while (!out.contains("first-paint") && !deadline.hasExpired() &&
               p.state() == QProcess::Running)
            if (p.waitForReadyRead(500)) out += p.readAllStandardOutput();
        QVERIFY2(out.contains("first-paint"), p.readAllStandardError().constData());
        QTest::qWait(1000); // the window manager's moves come after the first paint
        ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString where =
            QString("run %1: X=%2 Y=%3")
                .arg(run)
                .arg(zarvi::settings::read("Options", "X"), zarvi::settings::read("Options", "Y"));
        QVERIFY2(zarvi::settings::read("Options", "X") == "3000" &&
                     zarvi::settings::read("Options", "Y") == "3000",
                 qPrintable(where));
    }
}

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
