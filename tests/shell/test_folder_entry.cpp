// The folder entry: its Exec line starts the program with the folder as one argument whatever
// the program's path holds, it shows among the applications for folders, and it never takes
// the folder default from the file manager.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>

#include "platform/shell/folder_default.h"
#include "platform/shell/folder_entry.h"
#include "platform/shell/thunar_action.h"
#include "platform/shell/xdg_dirs.h"
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

using namespace zarvi::shell;

namespace {

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file manager of the test's own, named so that it sorts after Zarvi's entry: without the
// pin, Zarvi's entry would be the first application for folders and so their default.
const char* kFileManager = "zzfiles.desktop";

void refreshCache() {
    QProcess::execute("update-desktop-database", {xdgDataHome() + "/applications"});
}

// What `gio mime inode/directory` says: the default, and the registered applications.
QPair<QString, QStringList> gioMime() {
    QProcess gio;
    gio.start("gio", {"mime", kFolderType});
    if (!gio.waitForFinished(10000)) return {};
    const QStringList lines = QString::fromUtf8(gio.readAllStandardOutput()).split('\n');
    QString def;
    QStringList registered;
    bool inRegistered = false;
    for (const QString& line : lines) {
        if (line.startsWith("Default application")) def = line.section(": ", 1).trimmed();
        if (!line.startsWith('\t'))
            inRegistered = line.startsWith("Registered applications");
        else if (inRegistered)
            registered << line.trimmed();
    }
    return {def, registered};
}

} // namespace

class TestFolderEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void execRefusesWhatItCannotWrite();
    void execStartsTheProgramWithTheFolder();
    void registeredButNeverTheDefault();
    void userDefaultAndOtherContentKept();
    void nothingToPinClaimsNoFolders();
    void failedWriteLeavesNothingBehind();
    void thunarActionInsertedAndCutOut();
    void thunarActionStartsFromTheSystemList();

private:
    QTemporaryDir home_;
    // GIO offers only entries whose program exists.
    const QString program_ = QCoreApplication::applicationFilePath();
};

// Private XDG folders, set before GLib first reads them.
void TestFolderEntry::initTestCase() {
    QVERIFY(home_.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_.filePath("data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath("config")));
    // No system folders: the machine's own file managers take no part.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(home_.filePath("system")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(home_.filePath("system-config")));
}

void TestFolderEntry::init() {
    QDir(xdgDataHome() + "/applications").removeRecursively();
    QFile::remove(userMimeAppsPath());
    QFile::remove(thunarActionsPath());
    writeFile(xdgDataHome() + "/applications/" + kFileManager,
              "[Desktop Entry]\nType=Application\nName=Files\nExec=true %f\n"
              "MimeType=inode/directory;\n");
    refreshCache();
}

void TestFolderEntry::execRefusesWhatItCannotWrite() {
    QCOMPARE(folderEntryExec("/usr/bin/zarvi"), QString("\"/usr/bin/zarvi\" %f"));
    for (const QString& program :
         {QString("bin/zarvi"), QString("/opt/a=b/zarvi"), QString("/opt/100%/zarvi"),
          QString("/opt/two\nlines/zarvi"), QString()}) {
        QVERIFY2(folderEntryExec(program).isEmpty(), qPrintable(program));
        QVERIFY(!installFolderEntry(program));
    }
    QVERIFY(!folderEntryInstalled());
}

void TestFolderEntry::execStartsTheProgramWithTheFolder() {
    QTemporaryDir dir;
    const QString out = dir.filePath("args.txt");
    const QString program = dir.filePath("odd \"name\" $HOME `x` back\\slash #1 (it's)/run me");
    writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + out.toUtf8() + "'\n");
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(installFolderEntry(program));
    QVERIFY(folderEntryInstalled());
    if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty())
        QCOMPARE(QProcess::execute("desktop-file-validate", {folderEntryPath()}), 0);

    const QString folder = dir.filePath("my music; $PATH");
    QVERIFY(QDir().mkpath(folder));
    GDesktopAppInfo* info =
        g_desktop_app_info_new_from_filename(QFile::encodeName(folderEntryPath()).constData());
    QVERIFY(info);
    GFile* file = g_file_new_for_path(QFile::encodeName(folder).constData());
    GList* files = g_list_append(nullptr, file);
    GError* error = nullptr;
    const bool launched = g_app_info_launch(G_APP_INFO(info), files, nullptr, &error);
    g_list_free(files);
    g_object_unref(file);
    g_object_unref(info);
    QVERIFY2(launched, error ? error->message : "");
    QTRY_COMPARE(QString::fromUtf8(readFile(out)), "1\n" + folder + "\n");
}

void TestFolderEntry::registeredButNeverTheDefault() {
    QCOMPARE(gioMime().first, QString(kFileManager));
    QVERIFY(installFolderEntry(program_));
    QVERIFY(readFile(folderEntryPath()).contains("\nIcon=zarvi\n"));
    auto [def, registered] = gioMime();
    QCOMPARE(def, QString(kFileManager));
    QVERIFY2(registered.contains(kFolderEntryId), qPrintable(registered.join(' ')));
    QCOMPARE(userFolderDefault(), QString(kFileManager));
    // Written again: still one pin, still the file manager's.
    QVERIFY(installFolderEntry(program_));
    QCOMPARE(userFolderDefault(), QString(kFileManager));

    QVERIFY(removeFolderEntry());
    QVERIFY(!folderEntryInstalled());
    QCOMPARE(userFolderDefault(), QString());
    QVERIFY(!readFile(userMimeAppsPath()).contains("inode/directory"));
    std::tie(def, registered) = gioMime();
    QCOMPARE(def, QString(kFileManager));
    QVERIFY(!registered.contains(kFolderEntryId));
    QVERIFY(removeFolderEntry()); // nothing to remove is no failure
}

// A desktop without a file manager: no default to pin, so the entry claims no type and opening
// a folder never starts Zarvi. It keeps out of the menus and shows Zarvi's icon.
void TestFolderEntry::nothingToPinClaimsNoFolders() {
    QFile::remove(xdgDataHome() + "/applications/" + kFileManager);
    refreshCache();
    QCOMPARE(gioMime().first, QString());
    QVERIFY(installFolderEntry(program_));
    QVERIFY(folderEntryInstalled());
    const QByteArray entry = readFile(folderEntryPath());
    QVERIFY2(!entry.contains("MimeType"), entry.constData());
    QVERIFY(entry.contains("\nNoDisplay=true\n"));
    QVERIFY(entry.contains("\nIcon=zarvi\n"));
    auto [def, registered] = gioMime();
    QCOMPARE(def, QString());
    QVERIFY(!registered.contains(kFolderEntryId));
    QCOMPARE(userFolderDefault(), QString());
    QVERIFY(removeFolderEntry());
    QVERIFY(!folderEntryInstalled());
}

void TestFolderEntry::userDefaultAndOtherContentKept() {
    const QByteArray own = "# my associations\n[Added Associations]\ntext/plain=vim.desktop;\n\n"
                           "[Default Applications]\ninode/directory=thunar.desktop\n";
    writeFile(userMimeAppsPath(), own);
    QVERIFY(installFolderEntry(program_));
    QCOMPARE(readFile(userMimeAppsPath()), own);
    QVERIFY(removeFolderEntry());
    QCOMPARE(readFile(userMimeAppsPath()), own);

    // A pin that the user replaced meanwhile is theirs: removing the entry leaves it.
    writeFile(userMimeAppsPath(), "[Added Associations]\ntext/plain=vim.desktop;\n");
    QVERIFY(installFolderEntry(program_));
    QCOMPARE(userFolderDefault(), QString(kFileManager));
    QByteArray text = readFile(userMimeAppsPath());
    QVERIFY(text.contains("text/plain=vim.desktop;"));
    writeFile(userMimeAppsPath(), text.replace(kFileManager, "thunar.desktop"));
    QVERIFY(removeFolderEntry());
    QCOMPARE(userFolderDefault(), QString("thunar.desktop"));
}

void TestFolderEntry::failedWriteLeavesNothingBehind() {
    QTemporaryDir dir;
    writeFile(dir.filePath("file"), "not a folder");
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("file/data")));
    const bool installed = installFolderEntry(program_);
    qputenv("XDG_DATA_HOME", saved);
    QVERIFY(!installed);
    QCOMPARE(userFolderDefault(), QString());
    QVERIFY(!folderEntryInstalled());
}

void TestFolderEntry::thunarActionInsertedAndCutOut() {
    const QString mine = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<!DOCTYPE actions [\n  <!ELEMENT actions (action)+>\n]>\n<actions>\n"
                         "<action>\n\t<name>Terminal</name>\n\t<unique-id>1-2</unique-id>\n"
                         "\t<command>exo-open --launch TerminalEmulator %f</command>\n</action>\n"
                         "</actions>\n";
    const QString program = "/opt/it's 100% \"odd\" & <new>/zarvi";
    const QString added = withThunarAction(mine, program);
    QVERIFY(added.startsWith(mine.left(mine.indexOf("</actions>"))));
    QCOMPARE(added.count(kThunarActionId), 1);
    // What Thunar reads: the command after XML, with its own %% and the shell's quoting.
    QXmlStreamReader xml(added);
    QStringList commands;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"command")
            commands << xml.readElementText();
    QVERIFY(!xml.hasError());
    QCOMPARE(commands.size(), 2);
    QString command = commands.last();
    QVERIFY(command.endsWith(" %f"));
    command.chop(3);
    command.replace("%%", "%");
    gchar** argv = nullptr;
    QVERIFY(g_shell_parse_argv(command.toUtf8().constData(), nullptr, &argv, nullptr));
    QCOMPARE(g_strv_length(argv), 1u);
    QCOMPARE(QString::fromUtf8(argv[0]), program);
    g_strfreev(argv);
    // Once only, and cut out again to the very bytes the user had.
    QCOMPARE(withThunarAction(added, "/usr/bin/zarvi").count(kThunarActionId), 1);
    QCOMPARE(withoutThunarAction(added), mine);
    QCOMPARE(withoutThunarAction(mine), mine);
    for (const QString& broken :
         {QString("<actions><action>"), QString("<menu/>"), QString("<actions/>"), QString()})
        QVERIFY2(withThunarAction(broken, program).isEmpty(), qPrintable(broken));
}

void TestFolderEntry::thunarActionStartsFromTheSystemList() {
    QTemporaryDir system;
    const QString list = "<actions>\n<action><unique-id>sys</unique-id></action>\n</actions>\n";
    writeFile(system.filePath("Thunar/uca.xml"), list.toUtf8());
    const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(system.path()));
    QDir().mkpath(xdgConfigHome() + "/Thunar");
    QVERIFY(installFolderEntry(program_));
    qputenv("XDG_CONFIG_DIRS", saved);
    const QString written = QString::fromUtf8(readFile(thunarActionsPath()));
    QVERIFY(written.contains("<unique-id>sys</unique-id>"));
    QVERIFY(written.contains(kThunarActionId));
    QVERIFY(removeFolderEntry());
    QCOMPARE(QString::fromUtf8(readFile(thunarActionsPath())), list);
    // A file Thunar could not read either is left alone.
    writeFile(thunarActionsPath(), "<actions><action>");
    QVERIFY(installFolderEntry(program_));
    QCOMPARE(readFile(thunarActionsPath()), QByteArray("<actions><action>"));
}

QTEST_GUILESS_MAIN(TestFolderEntry)
#include "test_folder_entry.moc"
