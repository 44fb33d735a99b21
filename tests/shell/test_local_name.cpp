#include <QtTest>

#include "platform/shell/local_name.h"
#include "tests/shell/shell_tests.h"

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
