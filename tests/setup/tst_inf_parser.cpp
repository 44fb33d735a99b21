// The INF script parser on a table of scripts, the installer request, and UpdateInis edits.
#include <QtTest>

#include "setup/inf/command.h"
#include "setup/inf/inf_file.h"
#include "setup/inf/ini_update.h"

using namespace zarvi::inf;

namespace {

// "[Section]" then "key=f1|f2" (or "f1|f2" for a line without key), one line each.
QString dump(const InfFile& inf) {
    QStringList out;
    for (const InfSection& s : inf.sections()) {
        out << "[" + QString::fromStdString(s.name) + "]";
        for (const InfLine& line : s.lines) {
            QStringList fields;
            for (const std::string& f : line.fields)
                fields << QString::fromStdString(f);
            out << (line.hasKey ? QString::fromStdString(line.key) + "=" : QString()) +
                       fields.join(u'|');
        }
    }
    return out.join(u'\n');
}

std::optional<std::string> folders(long id) {
    if (id == 32768) return std::string("/home/u/.local/bin");
    return std::nullopt;
}

} // namespace

class TstInfParser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsScripts_data();
    void readsScripts();
    void refusesBadLines_data();
    void refusesBadLines();
    void namesIgnoreCase();
    void installRequests_data();
    void installRequests();
    void iniChanges_data();
    void iniChanges();
};

void TstInfParser::readsScripts_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("expected");
    QTest::newRow("key, fields, blanks around them")
        << QByteArray("[A]\n  CopyFiles =  one , two,three  \n") << "[A]\nCopyFiles=one|two|three";
    QTest::newRow("line without key and empty fields")
        << QByteArray("[Files]\nzarvi,,,0\n") << "[Files]\nzarvi|||0";
    QTest::newRow("continuation joins the next line")
        << QByteArray("[A]\nCopyFiles = one, \\\n   two,\\\nthree\n")
        << "[A]\nCopyFiles=one|two|three";
    QTest::newRow("continuation before a comment")
        << QByteArray("[A]\nk = 1, \\ ; more below\n 2\n") << "[A]\nk=1|2";
    QTest::newRow("comments: whole lines, tails, not in quotes")
        << QByteArray("; heading\n[A] ; tail\nk = v ; why\nq = \"a;b\"\n;last")
        << "[A]\nk=v\nq=a;b";
    QTest::newRow("quotes group commas, equals and blanks; doubled quote is one")
        << QByteArray("[A]\nk = \"a, b\", \"  x = y  \", \"say \"\"hi\"\"\"\n")
        << "[A]\nk=a, b|  x = y  |say \"hi\"";
    QTest::newRow("strings are replaced, %% is a percent sign, a lone % stays")
        << QByteArray("[A]\nk = %Name%\\bin, 100%%, 5% off\n[Strings]\nname = \"Zarvi 1\"\n")
        << "[A]\nk=Zarvi 1\\bin|100%|5% off\n[Strings]\nname=Zarvi 1";
    QTest::newRow("string value with commas stays whole")
        << QByteArray("[Strings]\nList = a, b ,c\n[A]\nk=%list%\n")
        << "[Strings]\nList=a, b ,c\n[A]\nk=a, b ,c";
    QTest::newRow("folder id replaced by its folder")
        << QByteArray("[A]\nk = %32768%/zarvi\n") << "[A]\nk=/home/u/.local/bin/zarvi";
    QTest::newRow("section named twice continues the first")
        << QByteArray("[A]\nx=1\n[B]\ny=2\n[a]\nz=3\n") << "[A]\nx=1\nz=3\n[B]\ny=2";
    QTest::newRow("CRLF endings and a byte-order mark")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk = v\r\n") << "[A]\nk=v";
    QTest::newRow("= after a comma belongs to the field")
        << QByteArray("[I]\nfile.ini, Section,, Key=Value\n") << "[I]\nfile.ini|Section||Key=Value";
    QTest::newRow("key with no value") << QByteArray("[A]\nk =\n") << "[A]\nk=";
}

void TstInfParser::readsScripts() {
    QFETCH(QByteArray, script);
    QFETCH(QString, expected);
    auto parsed = InfFile::parse(script.toStdString(), folders);
    const InfError* error = std::get_if<InfError>(&parsed);
    QVERIFY2(!error, error ? error->message.c_str() : "");
    QCOMPARE(dump(std::get<InfFile>(parsed)), expected);
}

void TstInfParser::refusesBadLines_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("unclosed section") << QByteArray("[A]\nk=v\n[B\n") << 3 << "no closing";
    QTest::newRow("text after section") << QByteArray("[A] x\n") << 1 << "text follows";
    QTest::newRow("empty section name") << QByteArray("[ ]\n") << 1 << "empty";
    QTest::newRow("line before any section")
        << QByteArray("\nk=v\n[A]\n") << 2 << "before the first";
    QTest::newRow("unclosed quote") << QByteArray("[A]\nk=\"abc\n") << 2 << "not closed";
    QTest::newRow("unclosed quote in a continued line")
        << QByteArray("[A]\nk=a,\\\n\"b\n") << 2 << "not closed";
    QTest::newRow("no key before =") << QByteArray("[A]\n = v\n") << 2 << "no key";
    QTest::newRow("undefined string")
        << QByteArray("[A]\nk=%nope%\n") << 2 << "%nope% is not defined";
    QTest::newRow("unknown folder id")
        << QByteArray("[A]\nk=%999%\\x\n") << 2 << "%999% is not a known";
    QTest::newRow("[Strings] line without =") << QByteArray("[Strings]\nfoo\n") << 2 << "no \"=\"";
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE[\0A\0]\0", 8) << 0 << "UTF-16";
    QTest::newRow("NUL byte") << QByteArray("[A]\nk=v\0w\n", 10) << 0 << "NUL";
}

void TstInfParser::refusesBadLines() {
    QFETCH(QByteArray, script);
    QFETCH(int, line);
    QFETCH(QString, message);
    auto parsed = InfFile::parse(std::string(script.constData(), script.size()), folders);
    const InfError* error = std::get_if<InfError>(&parsed);
    QVERIFY(error);
    QCOMPARE(error->line, line);
    QVERIFY2(QString::fromStdString(error->message).contains(message), error->message.c_str());
}

void TstInfParser::namesIgnoreCase() {
    auto parsed = InfFile::parse("[version]\nSIGNATURE = \"$Windows NT$\"\n[defaultINSTALL]\n"
                                 "copyfiles = x\n",
                                 folders);
    const InfFile& inf = std::get<InfFile>(parsed);
    QVERIFY(inf.section("DefaultInstall"));
    QVERIFY(inf.entry("Version", "Signature"));
    QCOMPARE(inf.entry("VERSION", "signature")->fields.at(0), std::string("$Windows NT$"));
    QCOMPARE(inf.entry("DefaultInstall", "CopyFiles")->number, 4);
    QVERIFY(!inf.entry("DefaultInstall", "DelFiles"));
}

void TstInfParser::installRequests_data() {
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("script");
    QTest::newRow("launcher's string, blanks in the folder")
        << "setupapi,InstallHinfSection DefaultInstall 132 /my dir/a b/setup.inf" << true
        << "DefaultInstall" << 132 << "/my dir/a b/setup.inf";
    QTest::newRow("root folder") << "setupapi,InstallHinfSection DefaultInstall 132 //setup.inf"
                                 << true << "DefaultInstall" << 132 << "//setup.inf";
    QTest::newRow("without the entry name") << "DefaultUninstall 128 /x/setup.inf" << true
                                            << "DefaultUninstall" << 128 << "/x/setup.inf";
    QTest::newRow("script keeps its own leading blank")
        << "DefaultInstall 132  /x" << true << "DefaultInstall" << 132 << " /x";
    QTest::newRow("no script") << "DefaultInstall 132" << false << "" << 0 << "";
    QTest::newRow("mode not a number") << "DefaultInstall abc /x" << false << "" << 0 << "";
    QTest::newRow("empty") << "" << false << "" << 0 << "";
}

void TstInfParser::installRequests() {
    QFETCH(QString, parameters);
    QFETCH(bool, valid);
    std::string error;
    const auto request = parseInstallRequest(parameters.toStdString(), &error);
    QCOMPARE(bool(request), valid);
    if (!valid) {
        QVERIFY(!error.empty());
        return;
    }
    QTEST(QString::fromStdString(request->section), "section");
    QTEST(request->mode, "mode");
    QTEST(QString::fromStdString(request->script), "script");
    QVERIFY(isSupportedMode(132) && isSupportedMode(128) && !isSupportedMode(4) &&
            !isSupportedMode(133));
}

void TstInfParser::iniChanges_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("oldKey");
    QTest::addColumn<QString>("newEntry");
    QTest::addColumn<QString>("after");
    const QString conf = "; mine\n[Options]\nLoop=0\n\n[Recent File List]\n1=/m\n";
    QTest::newRow("add to a section, comments and order kept")
        << conf << "options"
        << ""
        << "WAV=1"
        << "; mine\n[Options]\nLoop=0\nWAV=1\n\n[Recent File List]\n1=/m\n";
    QTest::newRow("same key in another case is replaced")
        << conf << "Options"
        << ""
        << "loop=1"
        << "; mine\n[Options]\nloop=1\n\n[Recent File List]\n1=/m\n";
    QTest::newRow("new section at the end") << conf << "Other"
                                            << ""
                                            << "a=b" << conf + "\n[Other]\na=b\n";
    QTest::newRow("into an empty file") << ""
                                        << "Options"
                                        << ""
                                        << "a=b"
                                        << "[Options]\na=b\n";
    QTest::newRow("old entry removed") << conf << "Options"
                                       << "LOOP"
                                       << ""
                                       << "; mine\n[Options]\n\n[Recent File List]\n1=/m\n";
    QTest::newRow("old key becomes the new entry")
        << "[Desktop Entry]\nName=Z\nExec=zarvi %F\n"
        << "Desktop Entry"
        << "Exec"
        << "Exec=\"/h/bin/zarvi\" %F"
        << "[Desktop Entry]\nName=Z\nExec=\"/h/bin/zarvi\" %F\n";
    QTest::newRow("old key absent: nothing changes") << conf << "Options"
                                                     << "Missing"
                                                     << "x=1" << conf;
    QTest::newRow("key of another section untouched") << conf << "Options"
                                                      << "1"
                                                      << "" << conf;
}

void TstInfParser::iniChanges() {
    QFETCH(QString, before);
    QFETCH(QString, section);
    QFETCH(QString, oldKey);
    QFETCH(QString, newEntry);
    QFETCH(QString, after);
    IniChange change{section.toStdString(), {}, {}};
    if (!oldKey.isEmpty()) change.oldKey = oldKey.toStdString();
    if (!newEntry.isEmpty()) {
        const qsizetype eq = newEntry.indexOf(u'=');
        change.newEntry = {newEntry.left(eq).toStdString(), newEntry.mid(eq + 1).toStdString()};
    }
    QCOMPARE(QString::fromStdString(applyIniChange(before.toStdString(), change)), after);
}

QTEST_APPLESS_MAIN(TstInfParser)
#include "tst_inf_parser.moc"
