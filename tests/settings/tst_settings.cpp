#include <QtTest>

#include "platform/settings/settings.h"
#include "tests/support/syscall_trace.h"
#include <sys/stat.h>

namespace s = zarvi::settings;

class TstSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void filePathFollowsXdgConfigHome();
    void namesIgnoreCaseAndKeepFirstSpelling();
    void missingValuesReadAsDefaults();
    void conversions_data();
    void conversions();
    void removeDeletesOneValue();
    void writesThroughALinkedFile();
    void newFileIsOnDiskBeforeTheRename();
    void seesAnotherProcessWrites();
    void concurrentWritersLoseNothing();
    void unreadableFileIsKeptAsideAndReportedOnce_data();
    void unreadableFileIsKeptAsideAndReportedOnce();
    void pipeInPlaceOfTheFileIsSetAside();
    void staleTemporaryFilesAreRemoved();
    void unwritableFolderKeepsValuesAndReportsOnce();
    void problemsWaitForTheReporter();

private:
    QString confPath() const { return s::settingsFilePath(); }
    QByteArray fileText() const;
    void runHelper(const QStringList& args);

    std::unique_ptr<QTemporaryDir> dir_;
    QStringList problems_;
};

QByteArray TstSettings::fileText() const {
    QFile f(confPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TstSettings::runHelper(const QStringList& args) {
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/settings_helper"), args);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
}

void TstSettings::initTestCase() {
    s::setProblemReporter([this](const QString& p) { problems_.append(p); });
}

// Each test gets a settings folder of its own; the store follows XDG_CONFIG_HOME at each call.
void TstSettings::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_->path()));
    problems_.clear();
}

void TstSettings::cleanup() {
    dir_.reset();
}

void TstSettings::filePathFollowsXdgConfigHome() {
    QCOMPARE(confPath(), dir_->path() + QStringLiteral("/Zarvi/Zarvi.conf"));
    QCOMPARE(s::settingsFilePath(QStringLiteral("Other")),
             dir_->path() + QStringLiteral("/Other/Other.conf"));
    const QByteArray home = qgetenv("HOME");
    qputenv("XDG_CONFIG_HOME", "relative/config");
    QCOMPARE(confPath(), QDir::homePath() + QStringLiteral("/.config/Zarvi/Zarvi.conf"));
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(confPath(), QDir::homePath() + QStringLiteral("/.config/Zarvi/Zarvi.conf"));
}

void TstSettings::namesIgnoreCaseAndKeepFirstSpelling() {
    s::write(QStringLiteral("Options"), QStringLiteral("WAV"), QStringLiteral("0"));
    QCOMPARE(s::read(QStringLiteral("Options"), QStringLiteral("Wav"), QStringLiteral("1")),
             QStringLiteral("0"));
    QCOMPARE(s::readBool(QStringLiteral("OPTIONS"), QStringLiteral("wav"), true), false);
    s::write(QStringLiteral("options"), QStringLiteral("Wav"), QStringLiteral("1"));
    s::write(QStringLiteral("Recent File List"), QStringLiteral("1"), QStringLiteral("/m"));
    QCOMPARE(fileText(), QByteArray("[Options]\nWAV=1\n\n[Recent File List]\n1=/m\n"));
    QCOMPARE(
        s::ReadSetting(QStringLiteral("zarvi"), QStringLiteral("Options"), QStringLiteral("WAV")),
        QString()); // the application name is a folder name and keeps its case
    QVERIFY(problems_.isEmpty());
}

void TstSettings::missingValuesReadAsDefaults() {
    QCOMPARE(s::read(QStringLiteral("Options"), QStringLiteral("Startup"), QStringLiteral("0")),
             QStringLiteral("0"));
    QCOMPARE(s::read(QStringLiteral("Options"), QStringLiteral("Open")), QString());
    QCOMPARE(s::readNumber(QStringLiteral("Options"), QStringLiteral("ImageDelay"), 3000), 3000);
    QCOMPARE(s::readBool(QStringLiteral("Options"), QStringLiteral("Auto"), true), true);
    QVERIFY2(!QFile::exists(confPath()), "reads must not create the file");

    s::write(QStringLiteral("Options"), QStringLiteral("Loop"), QStringLiteral("1"));
    QCOMPARE(s::readBool(QStringLiteral("Options"), QStringLiteral("AutoPlay"), true), true);
    QCOMPARE(s::read(QStringLiteral("Recent File List"), QStringLiteral("1"), QStringLiteral("d")),
             QStringLiteral("d"));
    // A stored empty value is a value, not a missing one.
    s::write(QStringLiteral("Options"), QStringLiteral("MoveTo"), QString());
    QCOMPARE(s::read(QStringLiteral("Options"), QStringLiteral("MoveTo"), QStringLiteral("d")),
             QString());
    // A value that fails its conversion reads as the default.
    s::write(QStringLiteral("Options"), QStringLiteral("X"), QStringLiteral("left"));
    QCOMPARE(s::readNumber(QStringLiteral("Options"), QStringLiteral("X"), -7), -7);
}

void TstSettings::conversions_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("boolDefault");
    QTest::addColumn<bool>("asBool");
    QTest::addColumn<long long>("numberDefault");
    QTest::addColumn<long long>("asNumber");
    QTest::newRow("0") << "0" << true << false << 9LL << 0LL;
    QTest::newRow("1") << "1" << false << true << 9LL << 1LL;
    QTest::newRow("-1") << "-1" << false << true << 9LL << -1LL;
    QTest::newRow("blanks around") << "  3 " << false << true << 9LL << 3LL;
    QTest::newRow("plus sign") << "+12" << false << true << 9LL << 12LL;
    QTest::newRow("leading zeros") << "007" << false << true << 9LL << 7LL;
    QTest::newRow("minus zero") << "-0" << true << false << 9LL << 0LL;
    QTest::newRow("True") << "True" << false << true << 9LL << 9LL;
    QTest::newRow("FALSE") << "FALSE" << true << false << 9LL << 9LL;
    QTest::newRow("true with blanks") << " true " << false << true << 9LL << 9LL;
    QTest::newRow("empty") << "" << true << true << 9LL << 9LL;
    QTest::newRow("empty, default false") << "" << false << false << 9LL << 9LL;
    QTest::newRow("abc") << "abc" << true << true << 9LL << 9LL;
    QTest::newRow("fraction") << "1.5" << false << false << 9LL << 9LL;
    QTest::newRow("digits then text") << "12abc" << false << false << 9LL << 9LL;
    QTest::newRow("hex") << "0x10" << false << false << 9LL << 9LL;
    QTest::newRow("exponent") << "1e3" << false << false << 9LL << 9LL;
    QTest::newRow("sign only") << "-" << true << true << 9LL << 9LL;
    QTest::newRow("inner blank") << "1 2" << false << false << 9LL << 9LL;
    QTest::newRow("largest") << "9223372036854775807" << false << true << 9LL
                             << 9223372036854775807LL;
    QTest::newRow("overflow") << "9223372036854775808" << false << true << 9LL << 9LL;
    QTest::newRow("Yes is not a word we take") << "Yes" << false << false << 9LL << 9LL;
}

void TstSettings::conversions() {
    QFETCH(QString, value);
    QFETCH(bool, boolDefault);
    QFETCH(long long, numberDefault);
    QTEST(s::toBool(value, boolDefault), "asBool");
    QTEST(s::toNumber(value, numberDefault), "asNumber");
}

void TstSettings::removeDeletesOneValue() {
    s::write(QStringLiteral("Options"), QStringLiteral("Open"), QStringLiteral("/a"));
    s::write(QStringLiteral("Options"), QStringLiteral("Loop"), QStringLiteral("1"));
    s::remove(QStringLiteral("OPTIONS"), QStringLiteral("open"));
    QCOMPARE(s::read(QStringLiteral("Options"), QStringLiteral("Open"), QStringLiteral("-")),
             QStringLiteral("-"));
    QCOMPARE(fileText(), QByteArray("[Options]\nLoop=1\n"));
    s::remove(QStringLiteral("Options"), QStringLiteral("Open"));
    s::remove(QStringLiteral("No Such Section"), QStringLiteral("x"));
    QCOMPARE(fileText(), QByteArray("[Options]\nLoop=1\n"));
    QVERIFY(problems_.isEmpty());
}

void TstSettings::writesThroughALinkedFile() {
    const QString elsewhere = dir_->path() + QStringLiteral("/dotfiles/Zarvi.conf");
    QVERIFY(QDir().mkpath(QFileInfo(elsewhere).path()));
    QVERIFY(QDir().mkpath(QFileInfo(confPath()).path()));
    {
        QFile f(elsewhere);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Options]\nLoop=1\n");
    }
    QVERIFY(QFile::link(elsewhere, confPath()));
    QCOMPARE(s::read(QStringLiteral("Options"), QStringLiteral("Loop")), QStringLiteral("1"));
    s::write(QStringLiteral("Options"), QStringLiteral("Auto"), QStringLiteral("0"));
    QVERIFY(QFileInfo(confPath()).isSymLink());
    QFile f(elsewhere);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[Options]\nLoop=1\nAuto=0\n"));
}

// The new file's data reach the disk before it takes the settings file's name: after a power
// cut the file holds the old settings or the new ones, never an empty file.
void TstSettings::newFileIsOnDiskBeforeTheRename() {
    const zarvi::testing::Trace trace = zarvi::testing::traceCalls(
        QCoreApplication::applicationDirPath() + QStringLiteral("/settings_helper"),
        {"write", "Options", "Loop", "1"},
        {"open", "openat", "fsync", "fdatasync", "rename", "renameat", "renameat2"});
    if (trace.refusedByTheSystem) QSKIP(qPrintable(trace.problem));
    QVERIFY2(trace.problem.isEmpty(), qPrintable(trace.problem));
    const QByteArray temporary = QFile::encodeName(confPath()) + ".tmp-";
    const qsizetype open = trace.find("openat", "\"" + temporary);
    QVERIFY2(open >= 0, "the settings are written to a temporary file first");
    qsizetype renamed = trace.find("rename", "\"" + temporary, open);
    if (renamed < 0) renamed = trace.find("renameat", temporary, open);
    if (renamed < 0) renamed = trace.find("renameat2", temporary, open);
    QVERIFY(renamed > open);
    const qsizetype synced = trace.findExactly("fsync", trace.calls[open].result, open);
    QVERIFY2(synced > open && synced < renamed, "no fsync of the new file before the rename");
    QVERIFY(fileText().contains("Loop=1"));
}

void TstSettings::seesAnotherProcessWrites() {
    s::write(QStringLiteral("Options"), QStringLiteral("Loop"), QStringLiteral("1"));
    QCOMPARE(s::read(QStringLiteral("Options"), QStringLiteral("Open")), QString());

    runHelper({QStringLiteral("write"), QStringLiteral("Options"), QStringLiteral("Open"),
               QStringLiteral("/from/another process")});
    QCOMPARE(s::read(QStringLiteral("Options"), QStringLiteral("open")),
             QStringLiteral("/from/another process"));

    // Our next write starts from the other process's file, not from our older copy.
    s::write(QStringLiteral("Options"), QStringLiteral("Auto"), QStringLiteral("0"));
    QCOMPARE(fileText(), QByteArray("[Options]\nLoop=1\nOpen=/from/another process\nAuto=0\n"));

    // Same size, same key: only the content differs, yet the change is seen.
    runHelper({QStringLiteral("write"), QStringLiteral("Options"), QStringLiteral("Loop"),
               QStringLiteral("0")});
    QCOMPARE(s::read(QStringLiteral("Options"), QStringLiteral("Loop")), QStringLiteral("0"));

    runHelper({QStringLiteral("remove"), QStringLiteral("Options"), QStringLiteral("Open")});
    QCOMPARE(s::read(QStringLiteral("Options"), QStringLiteral("Open"), QStringLiteral("gone")),
             QStringLiteral("gone"));
}

void TstSettings::concurrentWritersLoseNothing() {
    const int count = 150;
    std::vector<std::unique_ptr<QProcess>> helpers;
    for (const char* prefix : {"A", "B", "C"}) {
        auto p = std::make_unique<QProcess>();
        p->start(QCoreApplication::applicationDirPath() + QStringLiteral("/settings_helper"),
                 {QStringLiteral("fill"), QStringLiteral("Recent File List"),
                  QString::fromLatin1(prefix), QString::number(count)});
        helpers.push_back(std::move(p));
    }
    for (int i = 0; i < count; ++i)
        s::write(QStringLiteral("Options"), QStringLiteral("Key") + QString::number(i),
                 QString::number(i));
    for (auto& p : helpers) {
        QVERIFY(p->waitForFinished(60000));
        QCOMPARE(p->exitCode(), 0);
    }
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        for (const char* prefix : {"A", "B", "C"})
            QCOMPARE(s::read(QStringLiteral("Recent File List"), QLatin1String(prefix) + n), n);
        QCOMPARE(s::read(QStringLiteral("Options"), QStringLiteral("Key") + n), n);
    }
    const QStringList leftovers =
        QDir(QFileInfo(confPath()).path()).entryList({QStringLiteral("*.tmp-*")});
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(u' ')));
    QVERIFY(problems_.isEmpty());
}

void TstSettings::unreadableFileIsKeptAsideAndReportedOnce_data() {
    QTest::addColumn<QByteArray>("junk");
    QTest::newRow("a line that is no entry")
        << QByteArray("[Options]\nthis line has no equals sign\nWav=0\n");
    // Well formed, but far beyond any settings file of ours: held in memory it would take
    // about ten times its size.
    QTest::newRow("over 16 MB") << "[Options]\nWav=0\n" + QByteArray(16 << 20, ';') + "\n";
}

void TstSettings::unreadableFileIsKeptAsideAndReportedOnce() {
    QFETCH(QByteArray, junk);
    QVERIFY(QDir().mkpath(QFileInfo(confPath()).path()));
    {
        QFile f(confPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    QCOMPARE(s::readBool(QStringLiteral("Options"), QStringLiteral("Wav"), true), true);
    QCOMPARE(s::read(QStringLiteral("Options"), QStringLiteral("Loop"), QStringLiteral("d")),
             QStringLiteral("d"));
    s::write(QStringLiteral("Options"), QStringLiteral("Loop"), QStringLiteral("1"));

    QCOMPARE(problems_.size(), 1);
    const QStringList aside =
        QDir(QFileInfo(confPath()).path()).entryList({QStringLiteral("Zarvi.conf.unreadable-*")});
    QCOMPARE(aside.size(), 1);
    QVERIFY2(problems_[0].contains(aside[0]), qPrintable(problems_[0]));
    QFile kept(QFileInfo(confPath()).path() + u'/' + aside[0]);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QVERIFY(kept.readAll() == junk);
    QCOMPARE(fileText(), QByteArray("[Options]\nLoop=1\n"));
}

// A named pipe where the file belongs: opening it for reading would wait for a writer for ever.
// The read must come back at once with the default, the pipe set aside and reported.
void TstSettings::pipeInPlaceOfTheFileIsSetAside() {
    QVERIFY(QDir().mkpath(QFileInfo(confPath()).path()));
    QCOMPARE(::mkfifo(QFile::encodeName(confPath()).constData(), 0600), 0);
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/settings_helper"),
            {QStringLiteral("read"), QStringLiteral("Options"), QStringLiteral("Loop")});
    const bool ended = p.waitForFinished(10000);
    if (!ended) p.kill();
    QVERIFY2(ended, "reading the settings waits on the pipe");
    QCOMPARE(p.readAllStandardOutput(), QByteArray("(none)\n"));
    QVERIFY2(p.readAllStandardError().contains("could not be read"), "not reported");
    const QFileInfoList aside = QDir(QFileInfo(confPath()).path())
                                    .entryInfoList({QStringLiteral("Zarvi.conf.unreadable-*")},
                                                   QDir::AllEntries | QDir::System);
    QCOMPARE(aside.size(), 1);
    QVERIFY(!QFileInfo::exists(confPath()));
    // The next write makes a real file again.
    s::write(QStringLiteral("Options"), QStringLiteral("Loop"), QStringLiteral("1"));
    QCOMPARE(fileText(), QByteArray("[Options]\nLoop=1\n"));
}

// Temporary files of killed writers go at the next start; a recent one may still be a
// writer's on another machine sharing the folder, and stays.
void TstSettings::staleTemporaryFilesAreRemoved() {
    s::write(QStringLiteral("Options"), QStringLiteral("Loop"), QStringLiteral("1"));
    const QString folder = QFileInfo(confPath()).path();
    const QString old = folder + QStringLiteral("/Zarvi.conf.tmp-old");
    const QString fresh = folder + QStringLiteral("/Zarvi.conf.tmp-fresh");
    const QString other = folder + QStringLiteral("/Other.conf.tmp-old");
    for (const QString& name : {old, fresh, other}) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Options]\n");
        f.flush();
        if (name != fresh)
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-120),
                                  QFileDevice::FileModificationTime));
    }
    // A start is a new process: the store looks for leftovers once, at its first use there.
    runHelper({QStringLiteral("read"), QStringLiteral("Options"), QStringLiteral("Loop")});
    QVERIFY(!QFileInfo::exists(old));
    QVERIFY(QFileInfo::exists(fresh));
    QVERIFY(QFileInfo::exists(other));
    QCOMPARE(fileText(), QByteArray("[Options]\nLoop=1\n"));
}

// A plain file where the settings folder should be: nothing can be created or written there,
// whichever user runs the test.
void TstSettings::unwritableFolderKeepsValuesAndReportsOnce() {
    {
        QFile blocker(dir_->path() + QStringLiteral("/Zarvi"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    s::write(QStringLiteral("Options"), QStringLiteral("Loop"), QStringLiteral("1"));
    s::write(QStringLiteral("Options"), QStringLiteral("Open"), QStringLiteral("/x"));
    s::remove(QStringLiteral("Options"), QStringLiteral("Open"));
    QCOMPARE(s::readBool(QStringLiteral("Options"), QStringLiteral("Loop"), false), true);
    QCOMPARE(s::read(QStringLiteral("Options"), QStringLiteral("Open"), QStringLiteral("d")),
             QStringLiteral("d"));
    QCOMPARE(problems_.size(), 1);
    QVERIFY2(problems_[0].contains(confPath()), qPrintable(problems_[0]));

    // Once the folder can be made, the values kept in memory reach the file.
    QVERIFY(QFile::remove(dir_->path() + QStringLiteral("/Zarvi")));
    s::write(QStringLiteral("Options"), QStringLiteral("Auto"), QStringLiteral("0"));
    QCOMPARE(fileText(), QByteArray("[Options]\nLoop=1\nAuto=0\n"));
    QCOMPARE(problems_.size(), 1);
}

void TstSettings::problemsWaitForTheReporter() {
    s::setProblemReporter(nullptr);
    QVERIFY(QDir().mkpath(QFileInfo(confPath()).path()));
    {
        QFile f(confPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("garbage");
    }
    QCOMPARE(s::read(QStringLiteral("Options"), QStringLiteral("Loop"), QStringLiteral("d")),
             QStringLiteral("d"));
    QVERIFY(problems_.isEmpty());
    s::setProblemReporter([this](const QString& p) { problems_.append(p); });
    QCOMPARE(problems_.size(), 1);
    QVERIFY(problems_[0].contains(QStringLiteral("unreadable")));
}

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
