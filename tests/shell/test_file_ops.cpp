// The file-operation engine: copies and moves that keep every byte, refuse what they must, and
// leave the source whole and no partial target whatever fails or however the process ends.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>

#include "platform/shell/file_ops.h"
#include "tests/shell/files.h"
#include "tests/shell/shell_tests.h"
#include "tests/shell/tmpfs.h"
#include "tests/support/syscall_trace.h"
#include <sys/stat.h>
#include <unistd.h>

using namespace zarvi::shell;

using testfiles::entries;
using testfiles::readFile;
using testfiles::writeFile;

namespace {

QByteArray pattern(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qint64 i = 0; i < size; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        bytes[i] = char(x);
    }
    return bytes;
}

// Every entry of a folder, hidden ones too.

ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

void TestFileOps::copyKeepsBytesModeAndTime() {
    QTemporaryDir dir;
    const QString from = dir.filePath("song.wav"), to = dir.filePath("copy.wav");
    const QByteArray bytes = pattern(9 << 20); // more than one piece
    QVERIFY(writeFile(from, bytes));
    QVERIFY(QFile::setPermissions(from, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1000000000);
    {
        QFile f(from);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(stamp, QFile::FileModificationTime));
    }
    OpProgress progress;
    const OpResult result = copyFile(from, to, Overwrite::Refuse, &progress);
    QVERIFY2(result.ok(), qPrintable(result.text));
    QCOMPARE(readFile(to), bytes);
    QCOMPARE(readFile(from), bytes);
    QCOMPARE(QFileInfo(to).permissions(), QFileInfo(from).permissions());
    QCOMPARE(QFileInfo(to).lastModified(), stamp);
    QCOMPARE(progress.total.load(), qint64(bytes.size()));
    QCOMPARE(progress.done.load(), qint64(bytes.size()));
    QCOMPARE(entries(dir.path()), QStringList({"copy.wav", "song.wav"}));
}

void TestFileOps::refusalsAndReplacing_data() {
    QTest::addColumn<bool>("move");
    QTest::addColumn<QString>("target"); // "self", "link" (a hard link of the source), "other"
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("done");
    QTest::newRow("copy onto existing file") << false << "other" << false << false;
    QTest::newRow("copy replacing it") << false << "other" << true << true;
    QTest::newRow("copy onto itself") << false << "self" << true << false;
    QTest::newRow("copy onto its hard link") << false << "link" << true << false;
    QTest::newRow("move onto existing file") << true << "other" << false << false;
    QTest::newRow("move replacing it") << true << "other" << true << true;
    QTest::newRow("move onto itself") << true << "self" << true << false;
}

void TestFileOps::refusalsAndReplacing() {
    QFETCH(bool, move);
    QFETCH(QString, target);
    QFETCH(bool, replace);
    QFETCH(bool, done);
    QTemporaryDir dir;
    const QString from = dir.filePath("a.wav");
    const QByteArray bytes = pattern(4096), old = pattern(100);
    QVERIFY(writeFile(from, bytes));
    QString to = from;
    if (target == "link") {
        to = dir.filePath("link.wav");
        QVERIFY(::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) ==
                0);
    } else if (target == "other") {
        to = dir.filePath("b.wav");
        QVERIFY(writeFile(to, old));
    }
    const Overwrite how = replace ? Overwrite::Replace : Overwrite::Refuse;
    const OpResult result = move ? moveFile(from, to, how) : copyFile(from, to, how);
    QCOMPARE(result.ok(), done);
    QCOMPARE(readFile(to), done || target != "other" ? bytes : old);
    if (!done) {
        QVERIFY(!result.text.isEmpty());
        QCOMPARE(readFile(from), bytes);
        if (target == "other") QCOMPARE(result.error, EEXIST);
    }
    QCOMPARE(QFile::exists(from), !(done && move));
    // No scratch file is left behind in either case.
    for (const QString& name : entries(dir.path()))
        QVERIFY2(!name.startsWith('.'), qPrintable(name));
}

void TestFileOps::moveWithinOneFileSystemIsOneRename() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    const QString from = dir.filePath("a.wav"), to = dir.filePath("sub/a.wav");
    QVERIFY(writeFile(from, pattern(1000)));
    const ino_t inode = inodeOf(from);
    OpProgress progress;
    QVERIFY(moveFile(from, to, Overwrite::Refuse, &progress).ok());
    QVERIFY(!QFile::exists(from));
    QCOMPARE(inodeOf(to), inode); // the same file, not a copy
    QCOMPARE(progress.done.load(), qint64(0));
}

void TestFileOps::moveAcrossFileSystems() {
    Tmpfs other;
    QVERIFY(other.mounted);
    QTemporaryDir dir;
    const QString from = dir.filePath("a.wav"), to = other.path("a.wav");
    const QByteArray bytes = pattern(10 << 20);
    QVERIFY(writeFile(from, bytes));
    QVERIFY(!sameFileSystem(from, to));
    const OpResult result = moveFile(from, to, Overwrite::Refuse);
    QVERIFY2(result.ok(), qPrintable(result.text));
    QVERIFY(!QFile::exists(from));
    QCOMPARE(readFile(to), bytes);
    QCOMPARE(entries(other.path()), QStringList{"a.wav"});

    // A source on a file system that turned read-only: the copy is made, the original cannot
    // be removed, and the result says so instead of reporting a move.
    Tmpfs source;
    QVERIFY(source.mounted);
    QVERIFY(writeFile(source.path("b.wav"), bytes));
    QVERIFY(source.remountReadOnly());
    const OpResult halfway =
        moveFile(source.path("b.wav"), dir.filePath("b.wav"), Overwrite::Refuse);
    QVERIFY(!halfway.ok());
    QCOMPARE(halfway.error, EROFS);
    QVERIFY2(halfway.text.contains("copied"), qPrintable(halfway.text));
    QCOMPARE(readFile(dir.filePath("b.wav")), bytes);
    QCOMPARE(readFile(source.path("b.wav")), bytes);
}

void TestFileOps::failuresLeaveSourceWhole_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("move");
    QTest::addColumn<int>("error");
    for (const bool move : {false, true}) {
        const char* op = move ? "move" : "copy";
        QTest::addRow("%s onto a full file system", op) << "full" << move << ENOSPC;
        QTest::addRow("%s into a read-only folder", op) << "readonly" << move << EROFS;
        QTest::addRow("%s of a source removed before", op) << "missing" << move << ENOENT;
        QTest::addRow("%s cancelled halfway", op) << "cancel" << move << ECANCELED;
    }
}

void TestFileOps::failuresLeaveSourceWhole() {
    QFETCH(QString, fault);
    QFETCH(bool, move);
    QFETCH(int, error);
    Tmpfs target(fault == "full" ? "2m" : "64m");
    QVERIFY(target.mounted);
    if (fault == "readonly") QVERIFY(target.remountReadOnly());
    QTemporaryDir dir;
    const QString from = dir.filePath("a.wav"), to = target.path("a.wav");
    const QByteArray bytes = pattern(20 << 20);
    if (fault != "missing") QVERIFY(writeFile(from, bytes));
    OpProgress progress;
    if (fault == "cancel") progress.afterChunk = [&](qint64) { progress.cancel.store(true); };

    const OpResult result = move ? moveFile(from, to, Overwrite::Refuse, &progress)
                                 : copyFile(from, to, Overwrite::Refuse, &progress);
    QVERIFY(!result.ok());
    QCOMPARE(result.error, error);
    QCOMPARE(result.cancelled(), fault == "cancel");
    QVERIFY(!result.text.isEmpty());
    if (fault != "missing") QCOMPARE(readFile(from), bytes);
    QCOMPARE(entries(target.path()), QStringList());
}

void TestFileOps::killedMidMoveLeavesSourceWhole() {
    Tmpfs target;
    QVERIFY(target.mounted);
    QTemporaryDir dir;
    const QString from = dir.filePath("a.wav"), to = target.path("a.wav");
    const QByteArray bytes = pattern(24 << 20);
    QVERIFY(writeFile(from, bytes));
    QProcess child;
    child.start(QCoreApplication::applicationDirPath() + "/fileops_child", {from, to});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(20000));
    QCOMPARE(child.readLine().trimmed(), QByteArray("copying"));
    child.kill(); // SIGKILL: no clean-up runs
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(readFile(from), bytes);
    QCOMPARE(entries(target.path()), QStringList());
}

void TestFileOps::copyIsOnDiskBeforeItHasAName_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("new name") << "copy";
    QTest::newRow("replacing") << "replace";
}

// The copy's data reach the disk before any name leads to it: after a power cut the target
// name holds either the old file or the whole copy, never an empty or partial one.
void TestFileOps::copyIsOnDiskBeforeItHasAName() {
    QFETCH(QString, mode);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("a.wav"), pattern(1 << 20)));
    QVERIFY(writeFile(dir.filePath("b.wav"), "old"));
    const zarvi::testing::Trace trace = zarvi::testing::traceCalls(
        QCoreApplication::applicationDirPath() + "/fileops_child",
        {mode, dir.filePath("a.wav"), dir.filePath(mode == "copy" ? "c.wav" : "b.wav")},
        {"openat", "fsync", "fdatasync", "linkat", "renameat", "renameat2"});
    if (trace.refusedByTheSystem) QSKIP(qPrintable(trace.problem));
    QVERIFY2(trace.problem.isEmpty(), qPrintable(trace.problem));
    const qsizetype open = trace.find("openat", "O_TMPFILE");
    QVERIFY2(open >= 0, "the copy is written to an unnamed file");
    const QByteArray fd = trace.calls[open].result;
    const qsizetype named = trace.find("linkat", "/proc/self/fd/" + fd + "\"", open);
    QVERIFY(named > open);
    const qsizetype synced = trace.findExactly("fsync", fd, open);
    QVERIFY2(synced > open && synced < named, "no fsync of the copy before it was linked in");
    QCOMPARE(readFile(dir.filePath(mode == "copy" ? "c.wav" : "b.wav")), pattern(1 << 20));
}

void TestFileOps::renames() {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.wav"), upper = dir.filePath("A.wav"),
                  b = dir.filePath("b.wav");
    QVERIFY(writeFile(a, "first"));
    QVERIFY(writeFile(b, "second"));
    // A change of case alone is carried out.
    QVERIFY(renameFile(a, upper).ok());
    QCOMPARE(entries(dir.path()), QStringList({"A.wav", "b.wav"}));
    // Another file's name is refused and both stay as they were.
    const OpResult taken = renameFile(upper, b);
    QVERIFY(!taken.ok());
    QCOMPARE(taken.error, EEXIST);
    QCOMPARE(readFile(upper), QByteArray("first"));
    QCOMPARE(readFile(b), QByteArray("second"));
    // Delete removes it for good.
    QVERIFY(deleteFile(b).ok());
    QCOMPARE(deleteFile(b).error, ENOENT);
}
