// Paths from outside: a NUL (raw or %00) is refused where the path comes in, and the file
// operations refuse a path that would name a folder, or the part before a NUL, to the system.
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <cerrno>

#include "platform/shell/file_ops.h"
#include "platform/shell/incoming_path.h"
#include "platform/shell/local_name.h"
#include "platform/shell/trash.h"
#include "tests/shell/files.h"
#include "tests/shell/shell_tests.h"

using namespace zarvi::shell;
using testfiles::entries;
using testfiles::writeFile;

namespace {
const QString kNul(QChar(u'\0'));
}

void TestIncomingPath::entryForms_data() {
    QTest::addColumn<QString>("form"); // bytes, text or uri
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QString>("path"); // empty: refused
    using B = QByteArray;
    const QString latin1 = decodeLocalName("/m/caf\xe9.wav");
    QTest::newRow("bytes") << "bytes" << B("/m/a b.wav") << "/m/a b.wav";
    QTest::newRow("bytes, not UTF-8") << "bytes" << B("/m/caf\xe9.wav") << latin1;
    QTest::newRow("bytes, NUL") << "bytes" << B("/m/victim\0/v.wav", 16) << QString();
    QTest::newRow("bytes, empty") << "bytes" << B() << QString();
    QTest::newRow("text") << "text" << B("/m/a.wav") << "/m/a.wav";
    QTest::newRow("text, NUL") << "text" << B("/m/victim\0/v.wav", 16) << QString();
    QTest::newRow("uri") << "uri" << B("file:///m/a%20b.wav") << "/m/a b.wav";
    QTest::newRow("uri, blank unescaped") << "uri" << B("file:///m/a b.wav") << "/m/a b.wav";
    QTest::newRow("uri, localhost") << "uri" << B("file://localhost/m/a.wav") << "/m/a.wav";
    QTest::newRow("uri, Latin-1 escape") << "uri" << B("file:///m/caf%E9.wav") << latin1;
    QTest::newRow("uri, %00") << "uri" << B("file:///m/victim%00/v.wav") << QString();
    QTest::newRow("uri, %00 at the end") << "uri" << B("file:///m/v.wav%00") << QString();
    QTest::newRow("uri, other host") << "uri" << B("file://elsewhere/m/a.wav") << QString();
    QTest::newRow("uri, query") << "uri" << B("file:///m/a.wav?x") << QString();
    QTest::newRow("uri, web") << "uri" << B("https://example.org/a.wav") << QString();
    QTest::newRow("uri, relative") << "uri" << B("file:a.wav") << QString();
}

void TestIncomingPath::entryForms() {
    QFETCH(QString, form);
    QFETCH(QByteArray, given);
    QFETCH(QString, path);
    std::optional<QString> got;
    if (form == "bytes")
        got = localPathFromBytes(given);
    else if (form == "text")
        got = localPathFromText(QString::fromUtf8(given));
    else
        got = localPathFromUri(QString::fromLatin1(given));
    QCOMPARE(got.value_or(QString()), path);
    if (form == "uri") QCOMPARE(localPathFromUri(QUrl(QString::fromLatin1(given))), got);
}

// The data loss this guards against: "victim\0/v.wav" reaches the system as "victim", so a
// delete or move of the "file" took the whole folder.
void TestIncomingPath::fileOperationsRefuseFoldersAndNul_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("nul"); // the path names a file below the folder after a NUL
    for (const char* op : {"copy", "move", "rename", "delete", "trash"}) {
        QTest::addRow("%s a folder", op) << op << false;
        QTest::addRow("%s a path with a NUL", op) << op << true;
    }
}

void TestIncomingPath::fileOperationsRefuseFoldersAndNul() {
    QFETCH(QString, operation);
    QFETCH(bool, nul);
    QTemporaryDir dir, data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QVERIFY(QDir(dir.path()).mkpath("victim"));
    QVERIFY(writeFile(dir.filePath("victim/v.wav"), "RIFF"));
    const QString folder = dir.filePath("victim");
    const QString source = nul ? folder + kNul + "/v.wav" : folder;
    const QString target = dir.filePath("out.wav");

    OpResult result;
    if (operation == "copy")
        result = copyFile(source, target, Overwrite::Refuse);
    else if (operation == "move")
        result = moveFile(source, target, Overwrite::Replace);
    else if (operation == "rename")
        result = renameFile(source, target);
    else if (operation == "delete")
        result = deleteFile(source);
    else
        result = moveToTrash(source).result;
    QVERIFY(!result.ok());
    QCOMPARE(result.error, nul ? EINVAL : EISDIR);
    QCOMPARE(entries(dir.path()), QStringList{"victim"});
    QCOMPARE(entries(folder), QStringList{"v.wav"});
    QCOMPARE(entries(data.path() + "/Trash/files"), QStringList());
    QCOMPARE(fileArgumentError(dir.filePath("victim/v.wav")), 0);

    // A target holding a NUL is refused as well, the source left where it was.
    if (operation == "copy" || operation == "move" || operation == "rename") {
        const QString file = dir.filePath("victim/v.wav");
        const QString badTarget = folder + kNul + "/x.wav";
        const OpResult r = operation == "copy"   ? copyFile(file, badTarget, Overwrite::Replace)
                           : operation == "move" ? moveFile(file, badTarget, Overwrite::Replace)
                                                 : renameFile(file, badTarget);
        QCOMPARE(r.error, EINVAL);
        QCOMPARE(entries(folder), QStringList{"v.wav"});
    }
}
