// The zarvi program as a whole process: terminal answers, and the end by signal going through
// the normal shutdown.
#include <QProcess>
#include <QtTest>
#include <csignal>

#include "apptesting.h"

class TestProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void terminalAnswers_data();
    void terminalAnswers();
    void signalEndsThroughShutdown_data();
    void signalEndsThroughShutdown();

private:
    static QString zarvi() { return qEnvironmentVariable("ZARVI_BUILD_DIR") + "/zarvi"; }
};

void TestProcess::terminalAnswers_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("starts");
    QTest::newRow("version") << "--version"
                             << "Zarvi " ZARVI_VERSION "\n";
    QTest::newRow("help") << "--help"
                          << "Usage: zarvi [PATH]";
}

void TestProcess::terminalAnswers() {
    QFETCH(QString, argument);
    QFETCH(QString, starts);
    QProcess p;
    // No display at all: the answer must not need one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    p.setProcessEnvironment(env);
    p.start(zarvi(), {argument});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY2(QString::fromUtf8(p.readAllStandardOutput()).startsWith(starts), qPrintable(starts));
}

void TestProcess::signalEndsThroughShutdown_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestProcess::signalEndsThroughShutdown() {
    QFETCH(int, signal);
    zarvi::testing::FreshSettings fresh;
    QTemporaryDir runtime;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", fresh.dir.path());
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("ZARVI_BENCH_FIRST_PAINT", "1");
    p.setProcessEnvironment(env);
    p.start(zarvi(), {});
    QVERIFY(p.waitForStarted());
    QByteArray out;
    QDeadlineTimer deadline(20000);
    while (!out.contains("first-paint") && !deadline.hasExpired() && p.state() == QProcess::Running)
        if (p.waitForReadyRead(500)) out += p.readAllStandardOutput();
    QVERIFY2(out.contains("first-paint"), p.readAllStandardError().constData());
    ::kill(pid_t(p.processId()), signal);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QStringList keys = fresh.keys("Options");
    for (const char* key : {"X", "Y", "Width", "Loop", "SubDir", "AlwaysOnTop", "BandRow6"})
        QVERIFY2(keys.contains(key), key);
}

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
