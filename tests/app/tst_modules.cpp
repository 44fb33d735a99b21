// The zarvi program loads its media engine and its tag reader as modules when first needed: a
// start with nothing to play maps neither them nor their libraries, a wave brings both, and a
// program whose modules are missing or damaged says so and goes on.
#include <QProcess>
#include <QtTest>
#include <csignal>

#include "apptesting.h"

namespace {

QString builtZarvi() {
    return qEnvironmentVariable("ZARVI_BUILD_DIR") + "/zarvi";
}

QByteArray mapsOf(const QProcess& p) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(p.processId()));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// The program on `path` with fresh settings, its own runtime folder and its output traced.
struct Started {
    zarvi::testing::FreshSettings fresh;
    QTemporaryDir runtime;
    QProcess process;

    Started(const QString& program, const QString& path) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", fresh.dir.path());
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("ZARVI_BENCH_FIRST_PAINT", "1");
        env.insert("ZARVI_TRACE_OPEN", "1");
        process.setProcessEnvironment(env);
        process.start(program, {path});
        process.waitForStarted();
    }
    ~Started() {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished(5000);
    }
    // Waits until the standard output holds `text`.
    bool printed(const QByteArray& text, int ms = 20000) {
        QDeadlineTimer deadline(ms);
        while (!out.contains(text) && !deadline.hasExpired() &&
               process.state() == QProcess::Running)
            if (process.waitForReadyRead(200)) out += process.readAllStandardOutput();
        return out.contains(text);
    }
    QByteArray out;
};

} // namespace

class TestModules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nothingToPlayLoadsNoModule();
    void aWaveLoadsTheEngineAndTheTagReader();
    void withoutItsModulesTheProgramSaysSoAndGoesOn_data();
    void withoutItsModulesTheProgramSaysSoAndGoesOn();
};

void TestModules::nothingToPlayLoadsNoModule() {
    QTemporaryDir folder;
    Started zarvi(builtZarvi(), folder.path());
    QVERIFY(zarvi.printed("open " + folder.path().toUtf8()));
    QVERIFY(zarvi.printed("first-paint"));
    QTest::qWait(500); // the rest of the start, the listing of the empty folder
    const QByteArray maps = mapsOf(zarvi.process);
    QVERIFY(maps.contains("libQt6Widgets"));
    for (const char* library : {"zarvi-engine.so", "libgstreamer-1.0", "zarvi-tags.so", "libtag"})
        QVERIFY2(!maps.contains(library), library);
}

void TestModules::aWaveLoadsTheEngineAndTheTagReader() {
    QTemporaryDir folder;
    QFile wave(folder.filePath("tone.wav"));
    QVERIFY(wave.open(QIODevice::WriteOnly));
    wave.write(zarvi::testing::silentWave(2000));
    wave.close();
    Started zarvi(builtZarvi(), wave.fileName());
    QVERIFY(zarvi.printed("first-paint"));
    for (const char* library : {"zarvi-engine.so", "libgstreamer-1.0", "zarvi-tags.so", "libtag"})
        QTRY_VERIFY2_WITH_TIMEOUT(mapsOf(zarvi.process).contains(library), library, 20000);
    QCOMPARE(zarvi.process.state(), QProcess::Running);
}

void TestModules::withoutItsModulesTheProgramSaysSoAndGoesOn_data() {
    QTest::addColumn<QByteArray>("module"); // what lies beside the program as its engine
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("missing") << QByteArray() << QByteArray("zarvi-engine.so is in none of");
    QTest::newRow("not a shared object")
        << QByteArray(1024, '#') << QByteArray("zarvi-engine.so: invalid ELF header");
    const QString build = qEnvironmentVariable("ZARVI_BUILD_DIR");
    QFile tagReader(build + "/zarvi-tags.so"), older(build + "/tests/older_engine.so");
    QVERIFY(tagReader.open(QIODevice::ReadOnly));
    QVERIFY(older.open(QIODevice::ReadOnly));
    QTest::newRow("another module")
        << tagReader.readAll() << QByteArray("zarvi-engine.so has no zarvi_engine_entry_points");
    QTest::newRow("of another release")
        << older.readAll()
        << QByteArray("zarvi-engine.so is of Zarvi 0.0.1, not of " ZARVI_VERSION);
}

void TestModules::withoutItsModulesTheProgramSaysSoAndGoesOn() {
    QFETCH(QByteArray, module);
    QFETCH(QByteArray, reason);
    QTemporaryDir bin, folder;
    const QString program = bin.filePath("zarvi");
    QVERIFY(QFile::copy(builtZarvi(), program));
    if (!module.isEmpty()) {
        QFile engine(bin.filePath("zarvi-engine.so"));
        QVERIFY(engine.open(QIODevice::WriteOnly));
        engine.write(module);
    }
    QFile wave(folder.filePath("tone.wav"));
    QVERIFY(wave.open(QIODevice::WriteOnly));
    wave.write(zarvi::testing::silentWave(2000));
    wave.close();

    Started zarvi(program, wave.fileName());
    QVERIFY(zarvi.printed("first-paint"));
    QByteArray errors;
    QDeadlineTimer deadline(20000);
    // The tag reader lies beside the program no more than the engine does.
    while (!(errors.contains("no media engine") && errors.contains("no tag reader")) &&
           !deadline.hasExpired()) {
        zarvi.process.waitForReadyRead(200);
        errors += zarvi.process.readAllStandardError();
    }
    QVERIFY2(errors.contains("zarvi: no media engine: "), errors.constData());
    QVERIFY2(errors.contains(reason), errors.constData());
    QVERIFY2(errors.contains("zarvi: no tag reader: zarvi-tags.so is in none of"),
             errors.constData());
    // The window tells of the failed open in a box and stays; the end is the usual one.
    QTest::qWait(700);
    QCOMPARE(zarvi.process.state(), QProcess::Running);
    ::kill(pid_t(zarvi.process.processId()), SIGTERM);
    QVERIFY(zarvi.process.waitForFinished(10000));
    QCOMPARE(zarvi.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(zarvi.process.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestModules)
#include "tst_modules.moc"
