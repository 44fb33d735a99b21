// Starting the desktop's programs, against a desktop of the test's own: launchers whose program
// records its arguments, default applications from mimeapps.list, and stand-ins for the file
// manager and the portal on a private session bus.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "platform/shell/file_manager.h"
#include "platform/shell/helper_programs.h"
#include "platform/shell/launch.h"
#include "tests/support/fake_desktop.h"
#include <fcntl.h>
#include <unistd.h>

using namespace zarvi;
using zarvi::testing::FakeDesktop;
using zarvi::testing::PrivateBus;

class TstLaunch : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeDesktop> desktop_;
    std::unique_ptr<PrivateBus> bus_;
    QString media_; // a wave file whose name has blanks, quotes and non-ASCII letters
    QString folder_;

    QStringList stubCalls() const {
        QFile f(desktop_->path("stub.log"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QByteArray local(const QString& path) const { return QFile::encodeName(path); }

private Q_SLOTS:
    void initTestCase() {
        desktop_ = std::make_unique<FakeDesktop>();
        bus_ = std::make_unique<PrivateBus>();
        QVERIFY(bus_->isValid());
        folder_ = desktop_->path("music folder");
        QDir().mkpath(folder_);
        media_ = folder_ + "/caf\u00e9 \"live\" 'take 2'.wav";
        QFile wav(media_);
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.write("RIFF\x24\0\0\0WAVEfmt ", 16); // enough for the type to be audio/x-wav
        wav.close();
        for (const char* name :
             {"player", "editor", "folders", "custom", "kfind", "catfish", "pavucontrol"})
            desktop_->addRecorder(name);
        desktop_->addApplication("player.desktop", "Player", "player %f", "audio/x-wav;");
        desktop_->addApplication("editor.desktop", "Editor", "editor --open %U", "audio/x-wav;");
        desktop_->addApplication("folders.desktop", "Folders", "folders %u", "inode/directory;");
        desktop_->setDefaults({"audio/x-wav=player.desktop", "inode/directory=folders.desktop"});
    }
    void cleanupTestCase() {
        bus_.reset();
        desktop_.reset();
    }

    void launcherGetsTheFileAsOneArgument_data();
    void launcherGetsTheFileAsOneArgument();
    void brokenLaunchersFail_data();
    void brokenLaunchersFail();
    void defaultApplication();
    void chooserApplicationsAndCustomCommand();
    void programsThatCannotStartFail_data();
    void programsThatCannotStartFail();
    void startedProgramsKeepNoDescriptorAndLeaveNoZombie();
    void fileManagerFallbackWithoutService();
    void fileManagerAndPortalOnTheBus();
    void helperProgramsTakeTheFirstInstalled();
};

void TstLaunch::launcherGetsTheFileAsOneArgument_data() {
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("expected"); // "FILE" and "URI" stand for the file
    QTest::newRow("%f") << "editor %f" << QStringList{"FILE"};
    QTest::newRow("%F") << "editor -x %F" << QStringList{"-x", "FILE"};
    QTest::newRow("%u") << "editor %u" << QStringList{"URI"};
    QTest::newRow("%U") << "editor %U --end" << QStringList{"URI", "--end"};
    QTest::newRow("no field code: appended") << "editor --new" << QStringList{"--new", "FILE"};
    QTest::newRow("quoted argument in Exec") << "editor \"a b\" %f" << QStringList{"a b", "FILE"};
}

void TstLaunch::launcherGetsTheFileAsOneArgument() {
    QFETCH(QString, exec);
    QFETCH(QStringList, expected);
    desktop_->forget("editor");
    const QString launcher = FakeDesktop::writeEntry(desktop_->path("sendto"), "Editor.desktop",
                                                     FakeDesktop::application("Editor", exec));
    QVERIFY(shell::started(shell::launchDesktopFile(launcher, media_)));
    const QList<QByteArray> got = desktop_->argumentsOf("editor");
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        if (expected[i] == "FILE")
            QCOMPARE(got[i], local(media_));
        else if (expected[i] == "URI") // GIO hands local files to %u as paths or file: URIs
            QVERIFY2(got[i] == local(media_) || QUrl::fromEncoded(got[i]).toLocalFile() == media_,
                     got[i].constData());
        else
            QCOMPARE(got[i], expected[i].toUtf8());
    }
}

void TstLaunch::brokenLaunchersFail_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing file") << QString() << false;
    QTest::newRow("link, not an application")
        << "[Desktop Entry]\nType=Link\nName=Site\nURL=file:///tmp\n"
        << true;
    QTest::newRow("missing program")
        << FakeDesktop::application("Gone", "no-such-program %f") << true;
    QTest::newRow("not a desktop entry") << "\x01\x02 garbage\n[[[\n" << true;
    QTest::newRow("no Exec") << "[Desktop Entry]\nType=Application\nName=Empty\n" << true;
}

void TstLaunch::brokenLaunchersFail() {
    QFETCH(QString, body);
    QFETCH(bool, exists);
    const QString file = desktop_->path("broken/Broken.desktop");
    QFile::remove(file);
    if (exists) FakeDesktop::writeEntry(desktop_->path("broken"), "Broken.desktop", body);
    QVERIFY(!shell::started(shell::launchDesktopFile(file, media_)));
}

void TstLaunch::defaultApplication() {
    QCOMPARE(shell::defaultProgramName(media_), QString("player"));
    QCOMPARE(shell::defaultProgramName(desktop_->path("notes.unknown-type")), QString());
    desktop_->forget("player");
    QVERIFY(shell::started(shell::openWithDefault(media_)));
    QCOMPARE(desktop_->argumentsOf("player"), QList<QByteArray>{local(media_)});
}

void TstLaunch::chooserApplicationsAndCustomCommand() {
    const QList<shell::AppChoice> apps = shell::applicationsFor(media_);
    QStringList ids;
    for (const shell::AppChoice& a : apps)
        ids << a.id;
    QCOMPARE(ids, (QStringList{"player.desktop", "editor.desktop"}));
    QCOMPARE(apps.first().name, QString("Player"));

    desktop_->forget("editor");
    QVERIFY(shell::started(shell::launchApplication("editor.desktop", media_)));
    const QByteArray editorArg = desktop_->argumentsOf("editor").value(1);
    QVERIFY(editorArg == local(media_) || QUrl::fromEncoded(editorArg).toLocalFile() == media_);

    desktop_->forget("custom");
    QVERIFY(shell::started(shell::launchCommandLine("custom --from 'my list'", media_)));
    QCOMPARE(desktop_->argumentsOf("custom"),
             (QList<QByteArray>{"--from", "my list", local(media_)}));
    QVERIFY(!shell::started(shell::launchCommandLine("   ", media_)));
}

// GIO starts programs through a helper of its own and reports success before the start fails:
// a program that cannot start must fail here, never pass for started.
void TstLaunch::programsThatCannotStartFail_data() {
    QTest::addColumn<QByteArray>("script"); // the program "unstartable", empty: none
    QTest::addColumn<QString>("command");   // typed into the chooser; empty: a default app
    QTest::addColumn<bool>("starts");
    const QByteArray records = "\nprintf x > \"$0.ran\"\n";
    QTest::newRow("default app, interpreter missing")
        << "#!/nonexistent/interpreter" + records << QString() << false;
    QTest::newRow("default app, env finds no interpreter")
        << "#!/usr/bin/env no-such-interpreter-here" + records << QString() << false;
    QTest::newRow("default app, not executable") << QByteArray("noexec") << QString() << false;
    QTest::newRow("default app, shell script") << "#!/bin/sh" + records << QString() << true;
    QTest::newRow("default app, env finds sh")
        << "#!/usr/bin/env sh" + records << QString() << true;
    QTest::newRow("typed command that does not exist")
        << QByteArray() << "/nonexistent/foo" << false;
    QTest::newRow("typed name not on PATH") << QByteArray() << "no-such-program-here" << false;
    QTest::newRow("typed script, interpreter missing")
        << "#!/nonexistent/interpreter" + records << "unstartable --x" << false;
}

void TstLaunch::programsThatCannotStartFail() {
    QFETCH(QByteArray, script);
    QFETCH(QString, command);
    QFETCH(bool, starts);
    const QString program = desktop_->path("bin/unstartable");
    QFile::remove(program);
    QFile::remove(program + ".ran");
    if (!script.isEmpty()) {
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(script == "noexec" ? "#!/bin/sh\n" : script);
        f.close();
        if (script != "noexec")
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString aiff = desktop_->path("tone.aiff");
    QFile(aiff).open(QIODevice::WriteOnly);
    int result;
    if (command.isEmpty()) {
        desktop_->addApplication("unstartable.desktop", "Unstartable", "unstartable %f",
                                 "audio/x-aiff;");
        desktop_->setDefaults({"audio/x-wav=player.desktop", "inode/directory=folders.desktop",
                               "audio/x-aiff=unstartable.desktop"});
        result = shell::openWithDefault(aiff);
    } else {
        result = shell::launchCommandLine(command, aiff);
    }
    QCOMPARE(shell::started(result), starts);
    if (starts) QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(program + ".ran"), 5000);
}

void TstLaunch::startedProgramsKeepNoDescriptorAndLeaveNoZombie() {
    // A descriptor without close-on-exec, as a careless library might leave one.
    // High enough that the shell running the lister never uses it for its own redirections.
    const int opened = ::open("/dev/null", O_RDONLY);
    const int leaked = ::fcntl(opened, F_DUPFD, 500);
    ::close(opened);
    QVERIFY(leaked >= 500);
    const QString lister = desktop_->path("bin/lister");
    {
        QFile f(lister);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nls /proc/$$/fd > \"" + local(desktop_->path("fds.tmp")) + "\"\nmv \"" +
                local(desktop_->path("fds.tmp")) + "\" \"" + local(desktop_->path("fds")) + "\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QVERIFY(shell::started(shell::startProgram({"lister"})));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(desktop_->path("fds")), 5000);
    QFile fds(desktop_->path("fds"));
    QVERIFY(fds.open(QIODevice::ReadOnly));
    const QList<QByteArray> open = fds.readAll().split('\n');
    QVERIFY2(!open.contains(QByteArray::number(leaked)), "the child inherited a descriptor");
    ::close(leaked);

    // No child of ours stays behind as a zombie once it has ended.
    for (int i = 0; i < 5; ++i)
        QVERIFY(shell::started(shell::startProgram({"/bin/true"})));
    QTest::qWait(500);
    int zombies = 0;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[0] == "Z" && fields[1].toLongLong() == ::getpid())
            ++zombies;
    }
    QCOMPARE(zombies, 0);
    QCOMPARE(shell::startProgram({"no-such-program"}), shell::kNotFound);
}

void TstLaunch::fileManagerFallbackWithoutService() {
    // No file manager on the bus: the default handler for folders opens the folder.
    desktop_->forget("folders");
    QVERIFY(shell::showFolder(folder_));
    QCOMPARE(desktop_->argumentsOf("folders"), QList<QByteArray>{local(folder_)});
    desktop_->forget("folders");
    QVERIFY(shell::showItem(media_));
    QCOMPARE(desktop_->argumentsOf("folders"), QList<QByteArray>{local(folder_)});
    QVERIFY(!shell::portalOpenWith(media_, {}));
}

void TstLaunch::fileManagerAndPortalOnTheBus() {
    QProcess stub;
    stub.start(qEnvironmentVariable("ZARVI_BUILD_DIR") + "/tests/stub_desktop_services",
               {desktop_->path("stub.log"), "filemanager", "portal"});
    QTRY_VERIFY_WITH_TIMEOUT(stubCalls().contains("ready"), 5000);
    desktop_->forget("folders");

    QVERIFY(shell::showFolder(folder_));
    QVERIFY(shell::showItem(media_));
    bool refused = false;
    QVERIFY(shell::portalOpenWith(media_, [&refused] { refused = true; }));
    QTRY_COMPARE_WITH_TIMEOUT(stubCalls().size(), 4, 5000);
    const QStringList calls = stubCalls();
    QCOMPARE(calls.at(1),
             "ShowFolders " + QUrl::fromLocalFile(folder_).toString(QUrl::FullyEncoded));
    QCOMPARE(calls.at(2), "ShowItems " + QUrl::fromLocalFile(media_).toString(QUrl::FullyEncoded));
    QCOMPARE(calls.at(3), "OpenFile ask=true " + media_);
    QVERIFY(!refused);
    QVERIFY(!desktop_->wasStarted("folders")); // no fallback when the file manager answered
    stub.terminate();
    stub.waitForFinished(2000);
}

void TstLaunch::helperProgramsTakeTheFirstInstalled() {
    // catfish comes before kfind; pavucontrol opens the page asked for.
    QCOMPARE(shell::findFilesCommand(folder_), (QStringList{"catfish", "--path=" + folder_}));
    QFile::remove(desktop_->path("bin/catfish"));
    QCOMPARE(shell::findFilesCommand(folder_), (QStringList{"kfind", folder_}));
    desktop_->forget("kfind");
    QVERIFY(shell::started(shell::startFindFiles(folder_)));
    QCOMPARE(desktop_->argumentsOf("kfind"), QList<QByteArray>{local(folder_)});

    QCOMPARE(shell::volumeControlCommand(shell::VolumeView::Default), QStringList{"pavucontrol"});
    QCOMPARE(shell::volumeControlCommand(shell::VolumeView::Recording),
             (QStringList{"pavucontrol", "--tab=2"}));
    QCOMPARE(shell::volumeControlCommand(shell::VolumeView::Output),
             (QStringList{"pavucontrol", "--tab=3"}));
    QFile::remove(desktop_->path("bin/kfind"));
    QFile::remove(desktop_->path("bin/pavucontrol"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(desktop_->path("bin")));
    QCOMPARE(shell::startFindFiles(folder_), shell::kNotFound);
    QCOMPARE(shell::startVolumeControl(shell::VolumeView::Default), shell::kNotFound);
    qputenv("PATH", path);
}

QTEST_GUILESS_MAIN(TstLaunch)
#include "tst_launch.moc"
