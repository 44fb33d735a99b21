#include <QtTest>

#include "platform/settings/ini_document.h"

using zarvi::settings::IniDocument;

class TstIniDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTripsAwkwardText_data();
    void roundTripsAwkwardText();
    void readsHandWrittenFiles();
    void rejectsWhatIsNotASettingsFile_data();
    void rejectsWhatIsNotASettingsFile();
    void namesIgnoreCaseAndKeepFirstSpelling();
    void namesWithKeptBytesAreFound_data();
    void namesWithKeptBytesAreFound();
    void removeDropsEmptySections();
    void lookupsHoldAfterRemovals();
};

void TstIniDocument::roundTripsAwkwardText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("plain path") << QStringLiteral("/home/u/Music");
    QTest::newRow("equals and semicolon") << QStringLiteral("/a=b;c=d");
    QTest::newRow("comment characters") << QStringLiteral("# not a comment ; either");
    QTest::newRow("leading and trailing blanks") << QStringLiteral("  /x y  ");
    QTest::newRow("only a blank") << QStringLiteral(" ");
    QTest::newRow("tabs") << QStringLiteral("\ta\tb\t");
    QTest::newRow("quotes") << QStringLiteral("\"quoted\"");
    QTest::newRow("lone quote") << QStringLiteral("\"");
    QTest::newRow("two quotes") << QStringLiteral("\"\"");
    QTest::newRow("quote at end") << QStringLiteral("say \"hi\"");
    QTest::newRow("backslashes") << QStringLiteral("C:\\dir\\n\\x41\\");
    QTest::newRow("line breaks") << QStringLiteral("one\ntwo\r\nthree\r");
    QTest::newRow("brackets") << QStringLiteral("[Options]");
    QTest::newRow("non-ASCII") << QStringLiteral("/home/Zoë/Müzik/日本語 ♫");
    QTest::newRow("control characters") << QString::fromUtf16(u"a\u0001b\u007fc\u0000d", 7);
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("x");
}

// Every string must survive as a value, a key and a section name, inside a file that holds
// other entries around it.
void TstIniDocument::roundTripsAwkwardText() {
    QFETCH(QString, text);
    IniDocument doc;
    doc.setValue(QStringLiteral("Before"), QStringLiteral("k"), QStringLiteral("v"));
    doc.setValue(QStringLiteral("Options"), QStringLiteral("Open"), text);
    doc.setValue(QStringLiteral("Options"), text + QStringLiteral("key"), QStringLiteral("as key"));
    doc.setValue(text + QStringLiteral("sec"), text, QStringLiteral("as section"));
    doc.setValue(QStringLiteral("After"), QStringLiteral("k"), QStringLiteral("w"));

    const QByteArray bytes = doc.serialize();
    const std::optional<IniDocument> back = IniDocument::parse(bytes);
    QVERIFY2(back.has_value(), bytes.constData());
    QCOMPARE(*back->value(QStringLiteral("Options"), QStringLiteral("Open")), text);
    QCOMPARE(*back->value(QStringLiteral("Options"), text + QStringLiteral("key")),
             QStringLiteral("as key"));
    QCOMPARE(*back->value(text + QStringLiteral("sec"), text), QStringLiteral("as section"));
    QCOMPARE(*back->value(QStringLiteral("Before"), QStringLiteral("k")), QStringLiteral("v"));
    QCOMPARE(*back->value(QStringLiteral("After"), QStringLiteral("k")), QStringLiteral("w"));
    QCOMPARE(back->serialize(), bytes);
}

void TstIniDocument::readsHandWrittenFiles() {
    const QByteArray text = "\xEF\xBB\xBF; written by hand\r\n"
                            "  [ Recent File List ]  \r\n"
                            "\r\n"
                            "# another comment\n"
                            "  1 =  /music/a b  \n"
                            "2=\n"
                            "3=C:\\odd\\q\n"
                            "[Options]\n"
                            "Wav=1\n"
                            "WAV=0\n";
    const std::optional<IniDocument> doc = IniDocument::parse(text);
    QVERIFY(doc.has_value());
    const QString recent = QStringLiteral("Recent File List");
    QCOMPARE(*doc->value(recent, QStringLiteral("1")), QStringLiteral("/music/a b"));
    QCOMPARE(*doc->value(recent, QStringLiteral("2")), QString());
    // An unknown escape keeps its backslash.
    QCOMPARE(*doc->value(recent, QStringLiteral("3")), QStringLiteral("C:\\odd\\q"));
    // A repeated name keeps its first spelling and takes the last value.
    QCOMPARE(*doc->value(QStringLiteral("options"), QStringLiteral("wav")), QStringLiteral("0"));
    QCOMPARE(doc->sections().at(1).entries.at(0).key, QStringLiteral("Wav"));
    QCOMPARE(doc->sections().at(1).entries.size(), size_t(1));
}

void TstIniDocument::rejectsWhatIsNotASettingsFile_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("line without equals") << QByteArray("[Options]\nWav\n");
    QTest::newRow("entry before any section") << QByteArray("Wav=1\n[Options]\n");
    QTest::newRow("unclosed section") << QByteArray("[Options\nWav=1\n");
    QTest::newRow("bad UTF-8") << QByteArray("[Options]\nOpen=\xC3\x28\n");
    QTest::newRow("NUL byte") << QByteArray("[Options]\nOpen=a\0b\n", 20);
    QTest::newRow("binary junk") << QByteArray("\x89PNG\r\n\x1A\n");
}

void TstIniDocument::rejectsWhatIsNotASettingsFile() {
    QFETCH(QByteArray, text);
    QVERIFY(!IniDocument::parse(text).has_value());
}

void TstIniDocument::namesIgnoreCaseAndKeepFirstSpelling() {
    IniDocument doc;
    doc.setValue(QStringLiteral("Options"), QStringLiteral("WAV"), QStringLiteral("1"));
    doc.setValue(QStringLiteral("OPTIONS"), QStringLiteral("Wav"), QStringLiteral("0"));
    QCOMPARE(*doc.value(QStringLiteral("options"), QStringLiteral("wAv")), QStringLiteral("0"));
    QCOMPARE(doc.serialize(), QByteArray("[Options]\nWAV=0\n"));
    QVERIFY(!doc.value(QStringLiteral("Options"), QStringLiteral("WA")));
    QVERIFY(!doc.value(QStringLiteral("Recent File List"), QStringLiteral("WAV")));
}

// Names that are not UTF-8 hold their odd bytes as lone surrogates (U+DC80...U+DCFF); a
// lookup in another letter case must find them, and letters beyond ASCII still fold.
void TstIniDocument::namesWithKeptBytesAreFound_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("looked");
    QTest::addColumn<bool>("found");
    const QChar lone(char16_t(0xDDDE)), kept(char16_t(0xDCE9));
    QTest::newRow("lone low surrogate after a letter")
        << QString(u'n') + lone << QString(u'N') + lone << true;
    QTest::newRow("kept byte in a folder name")
        << "/Music/Caf" + QString(kept) << "/MUSIC/caf" + QString(kept) << true;
    QTest::newRow("two kept bytes differ") << "a" + QString(kept) << "A" + QString(lone) << false;
    QTest::newRow("accented letter") << QStringLiteral("Été") << QStringLiteral("été") << true;
    QTest::newRow("letter beyond the BMP")
        << QString::fromUcs4(U"\U00010400x") << QString::fromUcs4(U"\U00010428X") << true;
}

void TstIniDocument::namesWithKeptBytesAreFound() {
    QFETCH(QString, written);
    QFETCH(QString, looked);
    QFETCH(bool, found);
    IniDocument doc;
    doc.setValue(written, written, QStringLiteral("v"));
    QCOMPARE(doc.value(looked, looked) != nullptr, found);
    const auto again = IniDocument::parse(doc.serialize());
    QVERIFY(again);
    QCOMPARE(again->value(looked, looked) != nullptr, found);
    QCOMPARE(doc.remove(looked, looked), found);
}

void TstIniDocument::removeDropsEmptySections() {
    IniDocument doc;
    doc.setValue(QStringLiteral("Options"), QStringLiteral("Open"), QStringLiteral("/x"));
    doc.setValue(QStringLiteral("Recent File List"), QStringLiteral("1"), QStringLiteral("/y"));
    QVERIFY(!doc.remove(QStringLiteral("Options"), QStringLiteral("Missing")));
    QVERIFY(doc.remove(QStringLiteral("options"), QStringLiteral("OPEN")));
    QVERIFY(!doc.remove(QStringLiteral("Options"), QStringLiteral("Open")));
    QCOMPARE(doc.serialize(), QByteArray("[Recent File List]\n1=/y\n"));
}

// Lookups go through an index by folded name: removing an entry or a whole section in the
// middle must leave every other name finding its own value, in its order.
void TstIniDocument::lookupsHoldAfterRemovals() {
    IniDocument doc;
    for (int i = 0; i < 5; ++i) {
        doc.setValue(QStringLiteral("S%1").arg(i), QStringLiteral("only"), QString::number(i));
        doc.setValue(QStringLiteral("Options"), QStringLiteral("Key%1").arg(i), QString::number(i));
    }
    QVERIFY(doc.remove(QStringLiteral("OPTIONS"), QStringLiteral("key1")));
    QVERIFY(doc.remove(QStringLiteral("s2"), QStringLiteral("ONLY"))); // drops section S2
    for (int i = 0; i < 5; ++i) {
        const QString* entry = doc.value(QStringLiteral("options"), QStringLiteral("KEY%1").arg(i));
        const QString* section = doc.value(QStringLiteral("s%1").arg(i), QStringLiteral("Only"));
        QCOMPARE(entry ? *entry : QStringLiteral("none"),
                 i == 1 ? QStringLiteral("none") : QString::number(i));
        QCOMPARE(section ? *section : QStringLiteral("none"),
                 i == 2 ? QStringLiteral("none") : QString::number(i));
    }
    doc.setValue(QStringLiteral("options"), QStringLiteral("KEY1"), QStringLiteral("back"));
    doc.setValue(QStringLiteral("options"), QStringLiteral("key4"), QStringLiteral("four"));
    const std::optional<IniDocument> back = IniDocument::parse(doc.serialize());
    QVERIFY(back.has_value());
    QCOMPARE(*back, doc);
    QCOMPARE(doc.serialize(), QByteArray("[S0]\nonly=0\n\n[Options]\nKey0=0\nKey2=2\nKey3=3\n"
                                         "Key4=four\nKEY1=back\n\n[S1]\nonly=1\n\n[S3]\nonly=3\n"
                                         "\n[S4]\nonly=4\n"));
}

QTEST_APPLESS_MAIN(TstIniDocument)
#include "tst_ini_document.moc"
