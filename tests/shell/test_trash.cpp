// The freedesktop trash: where a file goes, what its .trashinfo says, and putting it back.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>

#include "platform/shell/trash.h"
#include "tests/shell/files.h"
#include "tests/shell/shell_tests.h"
#include "tests/shell/tmpfs.h"
#include <sys/stat.h>
#include <unistd.h>

using namespace zarvi::shell;

using testfiles::readFile;
using testfiles::writeFile;

namespace {

// The info file's lines, checked for the form the Trash specification gives it.
QString infoPathLine(const QString& infoFile) {
    const QString text = QString::fromUtf8(readFile(infoFile));
    static const QRegularExpression form(
        R"(^\[Trash Info\]\nPath=([^\n]+)\nDeletionDate=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\n$)");
    const QRegularExpressionMatch m = form.match(text);
    return m.hasMatch() ? m.captured(1) : "malformed: " + text;
}

int modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

void TestTrash::infoPathEncoding_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("plain") << QByteArray("/music/a-b_c.~1.wav")
                           << QByteArray("/music/a-b_c.~1.wav");
    QTest::newRow("blank and percent")
        << QByteArray("/m/a b%.wav") << QByteArray("/m/a%20b%25.wav");
    QTest::newRow("UTF-8") << QByteArray("/m/\xC3\xA9t\xC3\xA9.mp3")
                           << QByteArray("/m/%C3%A9t%C3%A9.mp3");
    QTest::newRow("not UTF-8") << QByteArray("/m/\xFF\x80.wav") << QByteArray("/m/%FF%80.wav");
    QTest::newRow("reserved") << QByteArray("/m/a#?&=+.wav")
                              << QByteArray("/m/a%23%3F%26%3D%2B.wav");
}

void TestTrash::infoPathEncoding() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, encoded);
    QCOMPARE(trashInfoPath(path), encoded);
}

void TestTrash::homeTrashEntryAndRestore() {
    QTemporaryDir data, music;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QString file = music.filePath("a b.wav");
    QVERIFY(writeFile(file, "first"));

    const TrashResult first = moveToTrash(file);
    QVERIFY2(first.result.ok(), qPrintable(first.result.text));
    const QString trash = data.path() + "/Trash";
    QCOMPARE(first.entry.trashPath, trash + "/files/a b.wav");
    QCOMPARE(first.entry.infoPath, trash + "/info/a b.wav.trashinfo");
    QCOMPARE(first.entry.original, file);
    QVERIFY(!QFile::exists(file));
    QCOMPARE(readFile(first.entry.trashPath), QByteArray("first"));
    QCOMPARE(infoPathLine(first.entry.infoPath),
             QString::fromLatin1(trashInfoPath(QFile::encodeName(file))));
    QCOMPARE(modeOf(trash + "/files"), 0700);

    // A second file of the same name gets a name of its own in the trash.
    QVERIFY(writeFile(file, "second"));
    const TrashResult second = moveToTrash(file);
    QVERIFY(second.result.ok());
    QCOMPARE(second.entry.trashPath, trash + "/files/a b.wav.2");
    QCOMPARE(readFile(first.entry.trashPath), QByteArray("first"));

    // Putting back never replaces a file that took the old place.
    QVERIFY(restoreFromTrash(second.entry).ok());
    QCOMPARE(readFile(file), QByteArray("second"));
    QVERIFY(!QFile::exists(second.entry.infoPath));
    const OpResult blocked = restoreFromTrash(first.entry);
    QCOMPARE(blocked.error, EEXIST);
    QCOMPARE(readFile(file), QByteArray("second"));
    QCOMPARE(readFile(first.entry.trashPath), QByteArray("first"));
    QVERIFY(QFile::exists(first.entry.infoPath));

    // A file left in the trash without its info file (a crash, a hand-made copy) keeps its
    // name: the next file of that name gets another one, and the stray stays as it was.
    QVERIFY(writeFile(trash + "/files/c.wav", "stray"));
    QVERIFY(writeFile(music.filePath("c.wav"), "third"));
    const TrashResult third = moveToTrash(music.filePath("c.wav"));
    QVERIFY2(third.result.ok(), qPrintable(third.result.text));
    QCOMPARE(third.entry.trashPath, trash + "/files/c.wav.2");
    QCOMPARE(readFile(trash + "/files/c.wav"), QByteArray("stray"));
    QVERIFY(!QFile::exists(trash + "/info/c.wav.trashinfo"));
    QCOMPARE(readFile(third.entry.trashPath), QByteArray("third"));

    // A bare name is a file of the current folder, and the entry records its full path.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(music.path()));
    QVERIFY(writeFile(music.filePath("d.wav"), "fourth"));
    const TrashResult bare = moveToTrash("d.wav");
    QVERIFY(QDir::setCurrent(before));
    QVERIFY2(bare.result.ok(), qPrintable(bare.result.text));
    const QString real = QFileInfo(music.path()).canonicalFilePath() + "/d.wav";
    QCOMPARE(bare.entry.original, real);
    QCOMPARE(infoPathLine(bare.entry.infoPath),
             QString::fromLatin1(trashInfoPath(QFile::encodeName(real))));
    qunsetenv("XDG_DATA_HOME");
}

void TestTrash::otherFileSystemUsesItsOwnTrash_data() {
    QTest::addColumn<bool>("sharedTrash"); // an administrator's sticky $topdir/.Trash
    QTest::newRow(".Trash-$uid") << false;
    QTest::newRow(".Trash/$uid") << true;
}

void TestTrash::otherFileSystemUsesItsOwnTrash() {
    QFETCH(bool, sharedTrash);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    Tmpfs disk;
    QVERIFY(disk.mounted);
    QVERIFY(QDir(disk.path()).mkdir("sub"));
    if (sharedTrash) {
        QVERIFY(QDir(disk.path()).mkdir(".Trash"));
        QVERIFY(::chmod(QFile::encodeName(disk.path(".Trash")).constData(), 01777) == 0);
    }
    const QString file = disk.path("sub/a.wav");
    QVERIFY(writeFile(file, "bytes"));
    const TrashResult r = moveToTrash(file);
    QVERIFY2(r.result.ok(), qPrintable(r.result.text));
    const QString uid = QString::number(::getuid());
    const QString trash = disk.path(sharedTrash ? ".Trash/" + uid : ".Trash-" + uid);
    QCOMPARE(r.entry.trashPath, trash + "/files/a.wav");
    QCOMPARE(modeOf(trash), 0700);
    // Recorded from the top of its file system, so it holds wherever that is mounted.
    QCOMPARE(infoPathLine(r.entry.infoPath), QString("sub/a.wav"));
    QVERIFY(!QDir(data.path() + "/Trash").exists());
    QVERIFY(restoreFromTrash(r.entry).ok());
    QCOMPARE(readFile(file), QByteArray("bytes"));
    QVERIFY(!QFile::exists(r.entry.infoPath));
    qunsetenv("XDG_DATA_HOME");
}

void TestTrash::readOnlyFileSystemRefuses() {
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    Tmpfs disk;
    QVERIFY(disk.mounted);
    QVERIFY(writeFile(disk.path("a.wav"), "bytes"));
    QVERIFY(disk.remountReadOnly());
    const TrashResult r = moveToTrash(disk.path("a.wav"));
    QVERIFY(!r.result.ok());
    QCOMPARE(r.result.error, EROFS);
    QCOMPARE(readFile(disk.path("a.wav")), QByteArray("bytes"));
    qunsetenv("XDG_DATA_HOME");
}
