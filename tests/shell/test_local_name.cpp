#include <QtTest>

#include "platform/shell/file_facts.h"
#include "platform/shell/file_ops.h"
#include "platform/shell/local_name.h"
#include "platform/shell/trash.h"
#include "tests/shell/shell_tests.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zarvi::shell;

void TestLocalName::roundTripsEveryName_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("/music/a.wav") << QStringLiteral("/music/a.wav");
    QTest::newRow("UTF-8") << QByteArray("/m/caf\xc3\xa9.wav") << QStringLiteral("/m/café.wav");
    QTest::newRow("Latin-1") << QByteArray("/m/caf\xe9.wav") << QStringLiteral("/m/café.wav");
    QTest::newRow("two bad bytes") << QByteArray("bad\xff\xfe.wav") << QStringLiteral("badÿþ.wav");
    QTest::newRow("C1 byte") << QByteArray("a\x85z") << QStringLiteral("a\uFFFDz");
    QTest::newRow("lone continuation") << QByteArray("\x80x") << QStringLiteral("\uFFFDx");
    QTest::newRow("truncated at end") << QByteArray("x\xe2\x82") << QStringLiteral("x\u00e2\uFFFD");
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf") << QStringLiteral("aÀ¯");
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xb2\x80") << QStringLiteral("í²\uFFFD");
    // U+10080: its low surrogate lies where kept bytes are put, yet it is text.
    QTest::newRow("pair in the kept range")
        << QByteArray("\xf0\x90\x82\x80.mid") << QString::fromUtf8("\xf0\x90\x82\x80.mid");
    QTest::newRow("mixed") << QByteArray("\xe6\x97\xa5\xff\xf0\x9f\x8e\xb5\xe9")
                           << QString::fromUtf8("\xe6\x97\xa5\xc3\xbf\xf0\x9f\x8e\xb5\xc3\xa9");
}

// Whatever bytes a name has, encoding its decoded form gives them back, and two different
// names never decode alike; the shown form is readable text.
void TestLocalName::roundTripsEveryName() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString name = decodeLocalName(bytes);
    QCOMPARE(encodeLocalName(name).toHex(' '), bytes.toHex(' '));
    QCOMPARE(readableName(name), shown);
    const QByteArray valid = shown.toUtf8();
    if (valid != bytes) QVERIFY(decodeLocalName(valid) != name);
}

// Line breaks, tabs and other control characters show as their symbols, on one line; the
// rest reads as readableName gives it.
void TestLocalName::readableLineKeepsOneLine() {
    QCOMPARE(readableLine(decodeLocalName("one\ntwo\r\t.wav")),
             QStringLiteral("one\u240atwo\u240d\u2409.wav"));
    QCOMPARE(readableLine(decodeLocalName("caf\xe9 \x01\x7f.wav")),
             QStringLiteral("café \u2401\u2421.wav"));
    QCOMPARE(readableLine(decodeLocalName("12\" mix \\ -x.wav")),
             QStringLiteral("12\" mix \\ -x.wav"));
}

namespace {
bool existsAsBytes(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}
} // namespace

// A Latin-1 name goes through copy, rename, the trash and delete as the same bytes.
void TestLocalName::fileOperationsKeepTheBytes() {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray original = folder + "/caf\xe9.wav";
    const int fd = ::open(original.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "RIFF", 4), 4);
    ::close(fd);
    const QString name = decodeLocalName(original);
    QVERIFY(fileFacts(name).exists);
    QCOMPARE(fileFacts(name).size, 4);

    const QString copy = decodeLocalName(folder + "/copie \xe9.wav");
    QVERIFY(copyFile(name, copy, Overwrite::Refuse).ok());
    QVERIFY(existsAsBytes(folder + "/copie \xe9.wav"));
    const QString renamed = decodeLocalName(folder + "/bad\xff\xfe.wav");
    QVERIFY(renameFile(copy, renamed).ok());
    QVERIFY(existsAsBytes(folder + "/bad\xff\xfe.wav"));
    QVERIFY(!existsAsBytes(folder + "/copie \xe9.wav"));
    QVERIFY(deleteFile(renamed).ok());
    QVERIFY(!existsAsBytes(folder + "/bad\xff\xfe.wav"));

    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    const TrashResult trashed = moveToTrash(name);
    QVERIFY(trashed.result.ok());
    QVERIFY(!existsAsBytes(original));
    QVERIFY(restoreFromTrash(trashed.entry).ok());
    QVERIFY(existsAsBytes(original));
}
