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
    void signalEndsUnderAMessageBox_data();
    void signalEndsUnderAMessageBox();

private:
    static QString zarvi() { return qEnvironmentVariable("ZARVI_BUILD_DIR") + "/zarvi"; }
};

void TestProcess::terminalAnswers_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("starts");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("version") << "--version"
                             << "Zarvi " ZARVI_VERSION "\n"
                             << 0;
    QTest::newRow("help") << "--help"
                          << "Usage: zarvi " << 0;
    // On the error stream, before Qt would look for a display.
    QTest::newRow("wrong option") << "--no-such-option"
                                  << "zarvi: unknown option --no-such-option\n\nUsage: zarvi " << 2;
}

void TestProcess::terminalAnswers() {
    QFETCH(QString, argument);
    QFETCH(QString, starts);
    QFETCH(int, exitCode);
    QProcess p;
    // No display at all: the answer must not need one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    p.setProcessEnvironment(env);
    p.start(zarvi(), {argument});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
    const QByteArray answer = exitCode ? p.readAllStandardError() : p.readAllStandardOutput();
    QVERIFY2(QString::fromUtf8(answer).startsWith(starts), answer.constData());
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

void TestProcess::signalEndsUnderAMessageBox_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("box of the command line, before the main loop") << "command line";
    QTest::newRow("box of a hand-over, inside the main loop") << "hand-over";
    QTest::newRow("box of a damaged settings file set aside, the first of all") << "damaged";
    QTest::newRow("box of an oversized settings file set aside") << "oversized";
}

// A box is up (its own event loop runs) when the signal comes: the box goes, the program ends
// and the shutdown writes its settings, once.
void TestProcess::signalEndsUnderAMessageBox() {
    QFETCH(QString, box);
    zarvi::testing::FreshSettings fresh;
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", fresh.dir.path());
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("ZARVI_TRACE_OPEN", "1");
    const QString missing = runtime.filePath("no such folder");
    const bool setAside = box == "damaged" || box == "oversized";
    if (setAside) {
        QVERIFY(QDir().mkpath(QFileInfo(fresh.file()).path()));
        QFile file(fresh.file());
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = box == "damaged"
                                     ? QByteArray("[Options]\nLoop=1\n\0\0\0", 21)
                                     : "[Options]\n" + QByteArray(17 << 20, ';') + "\n";
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(zarvi(), box == "command line" ? QStringList{missing} : QStringList{});
    QVERIFY(p.waitForStarted());
    if (box == "hand-over") {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(runtime.filePath("zarvi-instance")), 20000);
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(zarvi(), {missing});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
    }
    if (setAside) {
        // The box is shown as soon as the file is set aside.
        const QDir folder = QFileInfo(fresh.file()).dir();
        QTRY_VERIFY_WITH_TIMEOUT(!folder.entryList({"Zarvi.conf.unreadable-*"}).isEmpty(), 20000);
    } else {
        QByteArray out;
        QDeadlineTimer deadline(20000);
        while (!out.contains("open " + missing.toUtf8()) && !deadline.hasExpired())
            if (p.waitForReadyRead(200)) out += p.readAllStandardOutput();
        QVERIFY(out.contains("open "));
    }
    QTest::qWait(700); // the box is shown right after
    QVERIFY(p.state() == QProcess::Running);
    ::kill(pid_t(p.processId()), SIGTERM);
    const bool ended = p.waitForFinished(10000);
    if (!ended) p.kill();
    QVERIFY2(ended, "the signal did not end the program");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    const QStringList keys = fresh.keys("Options");
    for (const char* key : {"X", "Width", "Loop", "SubDir", "AlwaysOnTop", "BandRow6"})
        QVERIFY2(keys.contains(key), key);
}

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
