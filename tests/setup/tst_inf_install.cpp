// The INF installer: scripts that try to write outside their folders change nothing, and the
// shipped setup.inf installs Zarvi for a user and removes it again, run as the release folder
// runs it (zarvi-inf, and zarvi-setup with Yes pressed).
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "setup/inf/installer.h"
#include "setup_testing.h"
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zarvi::inf;

namespace {

const QByteArray kHead = "[Version]\nSignature=\"$Windows NT$\"\n";

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every entry below `root` (folders end in "/"), sorted, links marked "@".
QStringList tree(const QString& root) {
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries << QDir(root).relativeFilePath(info.filePath()) + (info.isSymLink() ? "@"
                                                                   : info.isDir()   ? "/"
                                                                                    : "");
    }
    entries.sort();
    return entries;
}

QStringList filesIn(const QString& root) {
    QStringList files;
    for (const QString& e : tree(root))
        if (!e.endsWith('/')) files << e;
    return files;
}

Environment userIn(const QString& home) {
    return {home.toStdString(), {}, {}};
}

QString build() {
    return qEnvironmentVariable("ZARVI_BUILD_DIR");
}

// The release folder exactly as the .tar.gz holds it, from the install rules.
bool installRelease(const QString& into) {
    QProcess p;
    p.start(qEnvironmentVariable("ZARVI_CMAKE"),
            {"--install", build(), "--component", "release", "--prefix", into});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

int runInf(const QString& program, const QString& parameters, const QString& home,
           const QString& boxLog) {
    QProcess p;
    p.setProcessEnvironment(zarvi::testing::setupEnvironment(boxLog, "ok", home));
    p.start(program, {parameters});
    if (!p.waitForFinished(60000)) return -1;
    return p.exitCode();
}

const QStringList kInstalled = {
    ".local/bin/zarvi",
    ".local/bin/zarvi-mci",
    ".local/lib/zarvi/zarvi-engine.so",
    ".local/lib/zarvi/zarvi-tags.so",
    ".local/share/Zarvi/setup.inf",
    ".local/share/Zarvi/zarvi-inf",
    ".local/share/applications/io.github.zarvi.Zarvi.desktop",
    ".local/share/applications/mimeinfo.cache",
    ".local/share/bash-completion/completions/zarvi",
    ".local/share/bash-completion/completions/zarvi-mci",
    ".local/share/icons/hicolor/128x128/apps/zarvi.png",
    ".local/share/icons/hicolor/16x16/apps/zarvi.png",
    ".local/share/icons/hicolor/24x24/apps/zarvi.png",
    ".local/share/icons/hicolor/256x256/apps/zarvi.png",
    ".local/share/icons/hicolor/32x32/apps/zarvi.png",
    ".local/share/icons/hicolor/48x48/apps/zarvi.png",
    ".local/share/icons/hicolor/64x64/apps/zarvi.png",
    ".local/share/icons/hicolor/scalable/apps/zarvi.svg",
    ".local/share/man/man1/zarvi-inf.1.gz",
    ".local/share/man/man1/zarvi-mci.1.gz",
    ".local/share/man/man1/zarvi-setup.1.gz",
    ".local/share/man/man1/zarvi.1.gz",
    ".local/share/metainfo/io.github.zarvi.Zarvi.metainfo.xml",
};

} // namespace

class TstInfInstall : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedScriptsWriteNothing_data();
    void refusedScriptsWriteNothing();
    void linksAtInstallFoldersAreRefused_data();
    void linksAtInstallFoldersAreRefused();
    void copiesDeletesAndSeedsSettings();
    void shippedScriptInstallsAndUninstalls();
    void releaseFolderInstallsThroughTheLauncher();
};

void TstInfInstall::refusedScriptsWriteNothing_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("link");  // a link ("file:" a plain file) made below HOME first
    QTest::addColumn<QString>("named"); // what the failure must name
    QTest::addColumn<QString>("reason");
    const QByteArray dirs = "[DestinationDirs]\nDefaultDestDir=32771\n";
    // Each script copies a good file first, so "writes nothing" means the check came first.
    const QByteArray good = "[DefaultInstall]\nCopyFiles=@good.txt,L\n" + dirs;
    QTest::newRow("Windows climb") << good + "[L]\n..\\..\\x\n"
                                   << ""
                                   << "line 8"
                                   << "\"..\\..\\x\" leaves its folder";
    QTest::newRow("absolute name") << good + "[L]\n/etc/x\n"
                                   << ""
                                   << "line 8"
                                   << "absolute";
    QTest::newRow("source climbs") << good + "[L]\nx,../../x\n"
                                   << ""
                                   << "line 8"
                                   << "leaves its folder";
    QTest::newRow("@ file climbs") << "[DefaultInstall]\nCopyFiles=@good.txt,@..\\x\n" + dirs << ""
                                   << "line 4"
                                   << "leaves its folder";
    QTest::newRow("subfolder climbs")
        << "[DefaultInstall]\nCopyFiles=@good.txt,L\n" + dirs + "L=32768,sub\\..\\..\\..\n[L]\nx\n"
        << ""
        << "line 7"
        << "leaves its folder";
    QTest::newRow("absolute subfolder")
        << "[DefaultInstall]\nCopyFiles=@good.txt,L\n" + dirs + "L=32768,/etc\n[L]\nx\n"
        << ""
        << "line 7"
        << "absolute";
    QTest::newRow("unknown folder id")
        << "[DefaultInstall]\nCopyFiles=@good.txt,L\n" + dirs + "L=10\n[L]\nx\n"
        << ""
        << "line 7"
        << "folder id 10 is not known";
    QTest::newRow("script's own folder as destination")
        << "[DefaultInstall]\nCopyFiles=@good.txt,L\n" + dirs + "L=1\n[L]\nx\n"
        << ""
        << "line 7"
        << "no destination";
    QTest::newRow("missing source") << good + "[L]\nabsent.txt\n"
                                    << ""
                                    << "absent.txt"
                                    << "No such file";
    QTest::newRow("destination file is a link") << good + "[L]\nx.txt\n"
                                                << ".local/share/Zarvi/x.txt"
                                                << ".local/share/Zarvi/x.txt"
                                                << "is a link";
    QTest::newRow("destination subfolder is a link")
        << "[DefaultInstall]\nCopyFiles=@good.txt,L\n" + dirs + "L=32771,sub\n[L]\nx.txt\n"
        << ".local/share/Zarvi/sub"
        << ".local/share/Zarvi/sub"
        << "is a link";
    QTest::newRow("destination folder is a file")
        << "[DefaultInstall]\nCopyFiles=@good.txt,L\n" + dirs + "L=32768\n[L]\nx.txt\n"
        << "file:.local/bin"
        << ".local/bin"
        << "Not a directory";
    QTest::newRow("INI file outside the install folders")
        << "[DefaultInstall]\nCopyFiles=@good.txt\nUpdateInis=I\n" + dirs +
               "[I]\n/etc/x.ini,S,,k=v\n"
        << ""
        << "line 9"
        << "does not start with the id";
    QTest::newRow("INI file climbs out")
        << "[DefaultInstall]\nCopyFiles=@good.txt\nUpdateInis=I\n" + dirs +
               "[I]\n%32773%\\..\\..\\x.ini,S,,k=v\n"
        << ""
        << "line 9"
        << "leaves its folder";
    QTest::newRow("unsupported directive")
        << "[DefaultInstall]\nCopyFiles=@good.txt\nAddReg=R\n" + dirs << ""
        << "line 5"
        << "AddReg is not supported";
    QTest::newRow("copy flags") << good + "[L]\nx.txt,,,0x10\n"
                                << ""
                                << "line 8"
                                << "not supported";
    QTest::newRow("missing list section")
        << "[DefaultInstall]\nCopyFiles=@good.txt,Nowhere\n" + dirs << ""
        << "line 4"
        << "[Nowhere] is missing";
}

void TstInfInstall::refusedScriptsWriteNothing() {
    QFETCH(QByteArray, body);
    QFETCH(QString, link);
    QFETCH(QString, named);
    QFETCH(QString, reason);
    QTemporaryDir tmp;
    const QString home = tmp.path() + "/home", src = tmp.path() + "/src";
    writeFile(src + "/good.txt", "good");
    writeFile(src + "/x.txt", "x");
    writeFile(src + "/setup.inf", kHead + body);
    QVERIFY(QDir().mkpath(home));
    if (link.startsWith("file:")) {
        writeFile(home + "/" + link.mid(5), "in the way");
    } else if (!link.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(home + "/" + link).path()));
        QVERIFY(QFile::link(tmp.path() + "/elsewhere", home + "/" + link));
    }
    const QStringList before = tree(home);

    const auto outcome = runInstallSection((src + "/setup.inf").toStdString(), "DefaultInstall",
                                           Scope::User, userIn(home));
    const InstallFailure* f = std::get_if<InstallFailure>(&outcome);
    QVERIFY(f);
    QVERIFY2(QString::fromStdString(f->file).contains(named), f->file.c_str());
    QVERIFY2(QString::fromStdString(f->reason).contains(reason), f->reason.c_str());
    QVERIFY(!f->changedSomething);
    QCOMPARE(tree(home), before);
    QVERIFY(!QFile::exists(tmp.path() + "/elsewhere"));
}

// A link at a folder the installer creates or writes into, the id folders and the folders on
// the way to them included, is refused: a root install writes into the installing user's home,
// where that user could link ~/.config to /etc. System rows run in a private mount namespace
// with a tmpfs on /usr/local (the tests run as root).
void TstInfInstall::linksAtInstallFoldersAreRefused_data() {
    QTest::addColumn<QString>("scope");
    QTest::addColumn<long>("id");
    QTest::addColumn<QString>("link"); // below HOME, or below /usr/local for "system"
    struct Row {
        const char* scope;
        long id;
        const char* link;
    };
    const Row rows[] = {
        {"user", kPrograms, ".local/bin"},
        {"user", kPrograms, ".local"},
        {"user", kDesktopEntries, ".local/share/applications"},
        {"user", kDesktopEntries, ".local/share"},
        {"user", kAppIcons, ".local/share/icons/hicolor/scalable/apps"},
        {"user", kAppIcons, ".local/share/icons"},
        {"user", kOwnFolder, ".local/share/Zarvi"},
        {"user", kMetainfo, ".local/share/metainfo"},
        {"user", kSettings, ".config/Zarvi"},
        {"user", kSettings, ".config"},
        {"user", kModules, ".local/lib/zarvi"},
        {"user", kModules, ".local/lib"},
        {"system", kPrograms, "bin"},
        {"system", kDesktopEntries, "share/applications"},
        {"system", kAppIcons, "share/icons/hicolor/scalable/apps"},
        {"system", kOwnFolder, "share/Zarvi"},
        {"system", kOwnFolder, "share"},
        {"system", kMetainfo, "share/metainfo"},
        {"system", kModules, "lib"},
        {"system", kSettings, "home:.config/Zarvi"},
        {"system", kSettings, "home:.config"},
    };
    for (const Row& r : rows)
        QTest::addRow("%s %ld, link at %s", r.scope, r.id, r.link)
            << QString(r.scope) << r.id << QString(r.link);
}

void TstInfInstall::linksAtInstallFoldersAreRefused() {
    QFETCH(QString, scope);
    QFETCH(long, id);
    QFETCH(QString, link);
    QTemporaryDir tmp;
    const QString home = tmp.path() + "/home", src = tmp.path() + "/src",
                  outside = tmp.path() + "/outside";
    writeFile(src + "/good.txt", "good");
    const QByteArray body =
        id == kSettings
            ? "[DefaultInstall]\nUpdateInis=I\n[I]\n%32773%\\Zarvi.conf,Options,,\"k=v\"\n"
            : "[DefaultInstall]\nCopyFiles=L\n[DestinationDirs]\nL=" + QByteArray::number(id) +
                  "\n[L]\ngood.txt\n";
    writeFile(src + "/setup.inf", kHead + body);
    QVERIFY(QDir().mkpath(home));
    QVERIFY(QDir().mkpath(outside));
    const bool system = scope == "system";
    const bool inHome = !system || link.startsWith("home:");
    const QString linkPath = (inHome ? home : QStringLiteral("/usr/local")) + "/" +
                             (link.startsWith("home:") ? link.mid(5) : link);

    auto install = [&]() -> QString {
        if (!QDir().mkpath(QFileInfo(linkPath).path()) || !QFile::link(outside, linkPath))
            return "cannot plant the link";
        const auto outcome = runInstallSection((src + "/setup.inf").toStdString(), "DefaultInstall",
                                               system ? Scope::System : Scope::User, userIn(home));
        const InstallFailure* f = std::get_if<InstallFailure>(&outcome);
        if (!f) return "installed";
        return QString::fromStdString(f->file + "|" + f->reason);
    };
    QString outcome;
    if (!system) {
        outcome = install();
    } else {
        if (::geteuid() != 0) QSKIP("needs root for a private mount namespace");
        int result[2];
        QVERIFY(::pipe(result) == 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(result[0]);
            QByteArray answer = "no namespace";
            if (::unshare(CLONE_NEWNS) == 0 &&
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                ::mount("tmpfs", "/usr/local", "tmpfs", 0, "size=4m,mode=0755") == 0)
                answer = install().toUtf8();
            [[maybe_unused]] const ssize_t sent =
                ::write(result[1], answer.constData(), size_t(answer.size()));
            ::_exit(0);
        }
        ::close(result[1]);
        QByteArray answer;
        char buffer[512];
        for (ssize_t n; (n = ::read(result[0], buffer, sizeof buffer)) > 0;)
            answer.append(buffer, n);
        ::close(result[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (answer == "no namespace") QSKIP("no private mount namespace here");
        outcome = QString::fromUtf8(answer);
    }
    QVERIFY2(outcome.contains("is a link"), qPrintable(outcome));
    QVERIFY2(outcome.section('|', 0, 0) == linkPath, qPrintable(outcome));
    QCOMPARE(tree(outside), QStringList());
}

void TstInfInstall::copiesDeletesAndSeedsSettings() {
    QTemporaryDir tmp;
    const QString home = tmp.path() + "/home", src = tmp.path() + "/src";
    writeFile(src + "/a.txt", "new a");
    writeFile(src + "/b.sh", "#!/bin/sh\n");
    QFile(src + "/b.sh").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(home + "/.local/share/Zarvi/old.txt", "old");
    writeFile(home + "/.local/share/Zarvi/a.txt", "old a");
    writeFile(home + "/.config/Zarvi/Zarvi.conf", "; kept\n[Options]\nLoop=1\n");
    writeFile(src + "/setup.inf",
              kHead + "[DefaultInstall]\nDelFiles=Old\nCopyFiles=@a.txt,Tools\n"
                      "UpdateInis=Seed\n"
                      "[DestinationDirs]\nDefaultDestDir=32771\nTools=32768,%Sub%\nOld=32771\n"
                      "[Old]\nold.txt\nnever-there.txt\n[Tools]\nb,b.sh\n"
                      "[Seed]\n%32773%\\Zarvi.conf,Options,,\"AutoPlay=1\"\n"
                      "[Strings]\nSub=\"zarvi tools\"\n");

    const auto outcome = runInstallSection((src + "/setup.inf").toStdString(), "DefaultInstall",
                                           Scope::User, userIn(home));
    const InstallFailure* f = std::get_if<InstallFailure>(&outcome);
    QVERIFY2(!f, f ? (f->file + ": " + f->reason).c_str() : "");
    const InstallSummary s = std::get<InstallSummary>(outcome);
    QCOMPARE(s.removed, 1);
    QCOMPARE(s.copied, 2);
    QCOMPARE(s.iniChanges, 1);
    QCOMPARE(readFile(home + "/.local/share/Zarvi/a.txt"), QByteArray("new a"));
    QVERIFY(!QFile::exists(home + "/.local/share/Zarvi/old.txt"));
    QVERIFY(QFileInfo(home + "/.local/bin/zarvi tools/b").isExecutable());
    QCOMPARE(readFile(home + "/.config/Zarvi/Zarvi.conf"),
             QByteArray("; kept\n[Options]\nLoop=1\nAutoPlay=1\n"));
    // Every file went through a temporary name; none is left behind.
    for (const QString& file : filesIn(home))
        QVERIFY2(!file.contains(".zarvi-inf-"), qPrintable(file));
}

void TstInfInstall::shippedScriptInstallsAndUninstalls() {
    QTemporaryDir tmp;
    const QString release = tmp.path() + "/zarvi release", home = tmp.path() + "/home",
                  boxes = tmp.path() + "/boxes";
    QVERIFY(installRelease(release));
    // The menu entry of an older release, under its old name.
    writeFile(home + "/.local/share/applications/zarvi.desktop", "[Desktop Entry]\n");

    const QString install =
        "setupapi,InstallHinfSection DefaultInstall 132 " + release + "/setup.inf";
    QCOMPARE(runInf(release + "/zarvi-inf", install, home, boxes), 0);
    QCOMPARE(filesIn(home), kInstalled);
    const QString cache = home + "/.local/share/applications/mimeinfo.cache";
    QVERIFY(readFile(cache).contains("audio/x-wav=io.github.zarvi.Zarvi.desktop;"));

    const QMap<QString, QString> sources = {
        {".local/bin/zarvi", "zarvi"},
        {".local/bin/zarvi-mci", "zarvi-mci"},
        {".local/lib/zarvi/zarvi-engine.so", "zarvi-engine.so"},
        {".local/lib/zarvi/zarvi-tags.so", "zarvi-tags.so"},
        {".local/share/Zarvi/setup.inf", "setup.inf"},
        {".local/share/Zarvi/zarvi-inf", "zarvi-inf"},
        {".local/share/icons/hicolor/scalable/apps/zarvi.svg", "zarvi.svg"},
        {".local/share/icons/hicolor/48x48/apps/zarvi.png", "zarvi-48.png"},
        {".local/share/man/man1/zarvi.1.gz", "zarvi.1.gz"},
        {".local/share/bash-completion/completions/zarvi-mci", "zarvi-mci.bash"},
        {".local/share/metainfo/io.github.zarvi.Zarvi.metainfo.xml",
         "io.github.zarvi.Zarvi.metainfo.xml"}};
    for (auto it = sources.begin(); it != sources.end(); ++it) {
        QVERIFY2(readFile(home + "/" + it.key()) == readFile(release + "/" + it.value()),
                 qPrintable(it.key()));
        QCOMPARE(QFileInfo(home + "/" + it.key()).isExecutable(),
                 QFileInfo(release + "/" + it.value()).isExecutable());
    }
    // The menu entry starts the installed program by its full path, and stays valid.
    const QString desktop = home + "/.local/share/applications/io.github.zarvi.Zarvi.desktop";
    QByteArray expected = readFile(release + "/io.github.zarvi.Zarvi.desktop");
    expected.replace("Exec=zarvi %f", "Exec=\"" + home.toUtf8() + "/.local/bin/zarvi\" %f");
    QCOMPARE(readFile(desktop), expected);
    QProcess validate;
    validate.start("desktop-file-validate", {desktop});
    QVERIFY(validate.waitForFinished(20000));
    QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());

    QProcess version;
    version.start(home + "/.local/bin/zarvi", {"--version"});
    QVERIFY(version.waitForFinished(20000));
    QCOMPARE(version.readAllStandardOutput(), QByteArray("Zarvi " ZARVI_VERSION "\n"));

    auto log = zarvi::testing::readBoxLog(boxes);
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].text,
             QString("Setup is done: 22 files copied, 1 file removed, 1 INI entry written."));

    // Installing again over the installed files replaces them.
    QCOMPARE(runInf(release + "/zarvi-inf", install, home, boxes), 0);
    QCOMPARE(filesIn(home), kInstalled);

    // A Send To launcher of the user's own keeps the program's folder through the uninstall.
    writeFile(home + "/.local/share/Zarvi/sendto/Editor.desktop", "[Desktop Entry]\n");
    const QString own = home + "/.local/share/Zarvi";
    QCOMPARE(runInf(own + "/zarvi-inf",
                    "setupapi,InstallHinfSection DefaultUninstall 132 " + own + "/setup.inf", home,
                    boxes),
             0);
    QCOMPARE(filesIn(home), (QStringList{".local/share/Zarvi/sendto/Editor.desktop",
                                         ".local/share/applications/mimeinfo.cache"}));
    log = zarvi::testing::readBoxLog(boxes);
    QCOMPARE(log.last().text, QString("Setup is done: 22 files removed."));
    // The desktop's type cache no longer offers the removed entry.
    QVERIFY(QFile::exists(cache));
    QVERIFY(!readFile(cache).contains("zarvi"));

    // Without it the uninstall leaves no file and no folder of Zarvi's own.
    QVERIFY(QDir(own).removeRecursively());
    QCOMPARE(runInf(release + "/zarvi-inf", install, home, boxes), 0);
    QCOMPARE(runInf(own + "/zarvi-inf",
                    "setupapi,InstallHinfSection DefaultUninstall 132 " + own + "/setup.inf", home,
                    boxes),
             0);
    QCOMPARE(filesIn(home), QStringList{".local/share/applications/mimeinfo.cache"});
    QVERIFY(!QFileInfo::exists(own));
    // The folders made for icons, pages and completions went once they were empty.
    QCOMPARE(tree(home + "/.local/share"),
             (QStringList{"applications/", "applications/mimeinfo.cache", "metainfo/"}));
}

void TstInfInstall::releaseFolderInstallsThroughTheLauncher() {
    QTemporaryDir tmp;
    const QString release = tmp.path() + "/release", home = tmp.path() + "/home",
                  boxes = tmp.path() + "/boxes";
    QVERIFY(installRelease(release));
    QVERIFY(QDir().mkpath(home));
    QProcess p;
    QProcessEnvironment env = zarvi::testing::setupEnvironment(boxes, "yes", home);
    env.insert("PATH", tmp.path() + "/nothing"); // only the installer beside the launcher
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(release);
    p.start(release + "/zarvi-setup", {});
    QVERIFY(p.waitForFinished(20000));
    QVERIFY(p.exitCode() > 32);
    QVERIFY(zarvi::testing::waitUntil([&] { return zarvi::testing::readBoxLog(boxes).size() == 2; },
                                      60000));
    const auto log = zarvi::testing::readBoxLog(boxes);
    QCOMPARE(log[0].caption, QString("Setup"));
    QCOMPARE(log[1].text, QString("Setup is done: 22 files copied, 1 INI entry written."));
    // Without update-desktop-database on PATH there is no type cache to refresh.
    QStringList installed = kInstalled;
    installed.removeOne(".local/share/applications/mimeinfo.cache");
    QCOMPARE(filesIn(home), installed);
}

QTEST_GUILESS_MAIN(TstInfInstall)
#include "tst_inf_install.moc"
