#include <QDir>
#include <QFile>
#include <QtTest>
#include <cerrno>

#include "platform/shell/file_facts.h"
#include "tests/shell/shell_tests.h"
#include <unistd.h>

using namespace zarvi::shell;

namespace {

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

void TestFileFacts::factsOfFileAndFolder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("song.wav");
    writeFile(file, QByteArray(1234, 'x'));
    const QDateTime when = QDateTime::currentDateTime().addDays(-3);
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    FileFacts facts = fileFacts(file);
    QVERIFY(facts.exists);
    QVERIFY(!facts.isDir);
    QCOMPARE(facts.size, 1234);
    QCOMPARE(facts.modified.toSecsSinceEpoch(), when.toSecsSinceEpoch());
    QVERIFY(!facts.readOnly);
    QVERIFY(!facts.hidden);

    QVERIFY(QDir(dir.path()).mkdir(".hidden folder"));
    facts = fileFacts(dir.filePath(".hidden folder") + "/");
    QVERIFY(facts.exists);
    QVERIFY(facts.isDir);
    QCOMPARE(facts.size, 0);
    QVERIFY(facts.hidden);
    QVERIFY(facts.modified.isValid());
}

void TestFileFacts::readOnlyAndMissing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("locked.txt");
    writeFile(file, "x");
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // The administrator may write anything, so the answer depends on who runs the test.
    QCOMPARE(fileFacts(file).readOnly, ::geteuid() != 0);

    const FileFacts missing = fileFacts(dir.filePath("nothing here"));
    QVERIFY(!missing.exists);
    QVERIFY(!missing.isDir);
    QCOMPARE(missing.size, 0);
    QVERIFY(!missing.modified.isValid());
    QVERIFY(!fileFacts(QString()).exists);
}

void TestFileFacts::typeNames() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A wave by its content even under a name that says nothing.
    QByteArray wave("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00", 24);
    wave += QByteArray(20, '\0');
    writeFile(dir.filePath("noise.dat"), wave);
    QCOMPARE(typeName(dir.filePath("noise.dat")), QString("WAV audio"));
    // A missing file is named by its ending.
    QCOMPARE(typeName(dir.filePath("gone.mid")), QString("MIDI audio"));
    QCOMPARE(typeName(dir.path()), QString("folder"));
    QCOMPARE(typeName(dir.filePath("gone.zz-unknown")), QString());
    QCOMPARE(typeName(QString()), QString());
}

void TestFileFacts::displayNames_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("file") << "/music/Rock/Song One.WAV"
                          << "Song One.WAV";
    QTest::newRow("folder with slash") << "/music/Rock/"
                                       << "Rock";
    QTest::newRow("hidden") << "/home/u/.cache"
                            << ".cache";
    QTest::newRow("double slash") << "//music//x.mid"
                                  << "x.mid";
}

void TestFileFacts::displayNames() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(displayName(path), name);
}

void TestFileFacts::errorTexts() {
    const QString notFound = errnoText(ENOENT);
    QVERIFY(!notFound.isEmpty());
    QVERIFY(notFound != errnoText(EACCES));
    QVERIFY(!errnoText(987654).isEmpty());
    QFile missing("/nonexistent-zarvi-folder/file");
    QVERIFY(!missing.open(QIODevice::ReadOnly));
    errno = ENOENT;
    QCOMPARE(lastErrorText(), notFound);
    errno = EACCES;
    QCOMPARE(lastErrorText(), errnoText(EACCES));
}
