// The command-string parser, the extension map and the play-list reader, without GStreamer.

#include <QTest>

#include "platform/mci/command_parser.h"
#include "platform/mci/command_text.h"
#include "platform/mci/device_types.h"
#include "platform/mci/errors.h"
#include "platform/mci/mci.h"
#include "platform/mci/media_file.h"
#include "platform/shell/local_name.h"

using namespace zarvi::mci;

Q_DECLARE_METATYPE(zarvi::mci::Verb)
Q_DECLARE_METATYPE(zarvi::mci::Item)

class ParserTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void playAndSeekArguments();
    void openArguments();
    void quotedNames_data();
    void quotedNames();
    void extensionMap_data();
    void extensionMap();
    void playlist();
    void errorTexts();
    void sysinfoAndReplyCutting();
};

void ParserTest::accepted_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Verb>("verb");
    QTest::addColumn<QString>("device");
    QTest::addColumn<Item>("item");
    QTest::addColumn<bool>("notify");
    QTest::newRow("status mode") << "status dede mode" << Verb::Status << "dede" << Item::Mode
                                 << false;
    QTest::newRow("letter case, blanks")
        << "  STATUS   Dede   Format   TAG " << Verb::Status << "Dede" << Item::FormatTag << false;
    QTest::newRow("trailing blank") << "set dede time format milliseconds " << Verb::Set << "dede"
                                    << Item::TimeFormatMilliseconds << false;
    QTest::newRow("set samples") << "set dede time format samples" << Verb::Set << "dede"
                                 << Item::TimeFormatSamples << false;
    QTest::newRow("set bytes") << "set dede time format bytes" << Verb::Set << "dede"
                               << Item::TimeFormatBytes << false;
    QTest::newRow("status time format")
        << "status dede time format" << Verb::Status << "dede" << Item::TimeFormat << false;
    QTest::newRow("notify before item")
        << "status dede notify position" << Verb::Status << "dede" << Item::Position << true;
    QTest::newRow("info video algorithm")
        << "info dede video algorithm" << Verb::Info << "dede" << Item::VideoAlgorithm << false;
    QTest::newRow("info video quality")
        << "info dede video quality" << Verb::Info << "dede" << Item::VideoQuality << false;
    QTest::newRow("capability") << "capability dede device type" << Verb::Capability << "dede"
                                << Item::DeviceType << false;
    QTest::newRow("sysinfo quantity")
        << "sysinfo all quantity" << Verb::Sysinfo << "all" << Item::Quantity << false;
    QTest::newRow("sysinfo name") << "sysinfo all name 3" << Verb::Sysinfo << "all" << Item::SysName
                                  << false;
    QTest::newRow("play notify") << "play dede notify" << Verb::Play << "dede" << Item::None
                                 << true;
    QTest::newRow("close type") << "close MPEGVideo" << Verb::Close << "MPEGVideo" << Item::None
                                << false;
    QTest::newRow("tabs") << "pause\tdede" << Verb::Pause << "dede" << Item::None << false;
}

void ParserTest::accepted() {
    QFETCH(QString, text);
    const ParseResult r = parseCommand(text.toStdString());
    QCOMPARE(r.error, 0);
    QTEST(r.command.verb, "verb");
    QTEST(QString::fromStdString(r.command.device), "device");
    QTEST(r.command.item, "item");
    QTEST(r.command.notify, "notify");
}

void ParserTest::refused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("error");
    QTest::newRow("empty") << "" << err::kMissingCommandString;
    QTest::newRow("blanks") << "   " << err::kMissingCommandString;
    QTest::newRow("unknown verb") << "jump dede" << err::kUnrecognizedCommand;
    QTest::newRow("no device") << "play" << err::kMissingDeviceName;
    QTest::newRow("open no file") << "open" << err::kFilenameRequired;
    QTest::newRow("unknown item") << "status dede colour" << err::kUnrecognizedKeyword;
    QTest::newRow("status without item") << "status dede" << err::kMissingParameter;
    QTest::newRow("half an item") << "status dede format" << err::kUnrecognizedKeyword;
    QTest::newRow("from without number") << "play dede from" << err::kMissingParameter;
    QTest::newRow("from not a number") << "play dede from ten" << err::kBadInteger;
    QTest::newRow("negative") << "play dede from -5" << err::kBadInteger;
    QTest::newRow("keyword twice") << "play dede notify notify" << err::kDuplicateFlags;
    QTest::newRow("two items") << "status dede mode length" << err::kDuplicateFlags;
    QTest::newRow("open quote") << "open \"x.wav alias dede" << err::kNoClosingQuote;
    QTest::newRow("alias without name") << "open x.wav alias" << err::kMissingStringArgument;
    QTest::newRow("seek nowhere") << "seek dede" << err::kMissingParameter;
    QTest::newRow("seek to what") << "seek dede to" << err::kMissingParameter;
    QTest::newRow("set unknown format")
        << "set dede time format hours" << err::kUnrecognizedKeyword;
    QTest::newRow("sysinfo not all") << "sysinfo dede quantity" << err::kUnsupportedFunction;
    QTest::newRow("sysinfo name no number") << "sysinfo all name" << err::kMissingParameter;
    QTest::newRow("quoted keyword") << "status dede \"mode\"" << err::kUnrecognizedKeyword;
}

void ParserTest::refused() {
    QFETCH(QString, text);
    QTEST(parseCommand(text.toStdString()).error, "error");
}

void ParserTest::playAndSeekArguments() {
    ParseResult r = parseCommand("play dede to 900 wait from 100 notify");
    QCOMPARE(r.error, 0);
    QCOMPARE(r.command.from.value_or(-1), 100);
    QCOMPARE(r.command.to.value_or(-1), 900);
    QVERIFY(r.command.wait && r.command.notify);

    r = parseCommand("seek dede to start");
    QCOMPARE(r.command.seek, SeekTarget::Start);
    r = parseCommand("Seek dede TO END");
    QCOMPARE(r.command.seek, SeekTarget::End);
    r = parseCommand("seek dede to 1234");
    QCOMPARE(r.command.seek, SeekTarget::Position);
    QCOMPARE(r.command.to.value_or(-1), 1234);
}

void ParserTest::openArguments() {
    ParseResult r = parseCommand("open \"/tmp/a b/ça \\x.wav\" type waveaudio alias dede");
    QCOMPARE(r.error, 0);
    QCOMPARE(r.command.device, std::string("/tmp/a b/ça \\x.wav"));
    QCOMPARE(r.command.alias, std::string("dede"));
    QCOMPARE(r.command.type, std::string("waveaudio"));
    r = parseCommand("open /tmp/it's\"odd.wav alias x");
    QCOMPARE(r.error, 0);
    QCOMPARE(r.command.device, std::string("/tmp/it's\"odd.wav"));
    // Inside quotes a doubled quote is one; a lone one ends the name.
    r = parseCommand("open \"a\"\"\"\"b\"\"\" alias x");
    QCOMPARE(r.error, 0);
    QCOMPARE(r.command.device, std::string("a\"\"b\""));
    QCOMPARE(parseCommand("open \"a\"\" alias x").error, err::kNoClosingQuote);
    r = parseCommand("open \"\" alias x");
    QCOMPARE(r.error, 0);
    QCOMPARE(r.command.device, std::string());
}

// Whatever a name holds, the command built for it gives it back whole, byte for byte, and
// nothing in it is read as a keyword.
void ParserTest::quotedNames_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("quoted"); // how the name stands in the command
    QTest::newRow("plain") << QByteArray("/m/a b.wav") << "\"/m/a b.wav\"";
    QTest::newRow("quote") << QByteArray("/m/12\" mix.wav") << "\"/m/12\"\" mix.wav\"";
    QTest::newRow("two quotes") << QByteArray("/m/Say \"Hi\".mp3") << "\"/m/Say \"\"Hi\"\".mp3\"";
    QTest::newRow("quote at the end")
        << QByteArray("/m/it's \"here\"") << "\"/m/it's \"\"here\"\"\"";
    QTest::newRow("only quotes") << QByteArray("\"\"") << "\"\"\"\"\"\"";
    QTest::newRow("keywords after a quote") << QByteArray("/m/a\" type sequencer alias x \".wav")
                                            << "\"/m/a\"\" type sequencer alias x \"\".wav\"";
    QTest::newRow("backslash") << QByteArray("/m/a\\\"b.wav") << "\"/m/a\\\"\"b.wav\"";
    QTest::newRow("line break") << QByteArray("/m/one\ntwo.wav") << "\"/m/one\ntwo.wav\"";
    QTest::newRow("leading dash") << QByteArray("/m/-rf.wav") << "\"/m/-rf.wav\"";
    QTest::newRow("Latin-1") << QByteArray("/m/caf\xe9 \"x\".wav") << QString();
}

void ParserTest::quotedNames() {
    QFETCH(QByteArray, name);
    QFETCH(QString, quoted);
    const QString path = zarvi::shell::decodeLocalName(name);
    if (!quoted.isEmpty()) QCOMPARE(quotedName(path), quoted);
    const QString command = openCommand(path, "dede", "waveaudio");
    const ParseResult r = parseCommand(zarvi::shell::encodeLocalName(command).toStdString());
    QCOMPARE(r.error, 0);
    QCOMPARE(QByteArray::fromStdString(r.command.device), name);
    QCOMPARE(r.command.alias, std::string("dede"));
    QCOMPARE(r.command.type, std::string("waveaudio"));
}

void ParserTest::extensionMap_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("type");
    QTest::newRow("wav") << "/m/a.wav"
                         << "waveaudio";
    QTest::newRow("upper WAV") << "/m/a.WAV"
                               << "waveaudio";
    QTest::newRow("mid") << "/m/a.mid"
                         << "sequencer";
    QTest::newRow("rmi") << "/m/a.Rmi"
                         << "sequencer";
    QTest::newRow("midi") << "/m/a.midi"
                          << "sequencer";
    QTest::newRow("avi") << "/m/a.avi"
                         << "avivideo";
    for (const char* e :
         {"aif", "aiff", "aifc", "au",   "snd", "mp2",  "mp3",  "mpa", "mpe", "mpeg", "mpg", "m1v",
          "m3u", "mov",  "qt",   "flac", "ogg", "oga",  "opus", "spx", "wv",  "ape",  "mka", "m4a",
          "m4b", "aac",  "mkv",  "mp4",  "m4v", "webm", "ogv",  "flv", "3gp", "ts"})
        QTest::newRow(e) << QStringLiteral("/m/a.%1").arg(e) << "MPEGVideo";
    QTest::newRow("unknown") << "/m/a.mod"
                             << "";
    QTest::newRow("no extension") << "/m/wav"
                                  << "";
    QTest::newRow("dot in folder") << "/m.wav/readme"
                                   << "";
}

void ParserTest::extensionMap() {
    QFETCH(QString, path);
    QFETCH(QString, type);
    const auto t = deviceTypeForPath(path.toStdString());
    QCOMPARE(t ? QString::fromUtf8(deviceTypeName(*t).data()) : QString(), type);
    if (t) QCOMPARE(deviceTypeByName(type.toUpper().toStdString()), t);
}

void ParserTest::playlist() {
    const std::string text = "\xEF\xBB\xBF#EXTM3U\r\none.wav\r\n\r\n  sub\\two.mp3  \n#EXTINF:1,x\n"
                             "/abs/three.mid\nfile:///u/four.wav";
    const std::vector<std::string> entries = playlistEntries(text, "/lists");
    const std::vector<std::string> expected = {"/lists/one.wav", "/lists/sub/two.mp3",
                                               "/abs/three.mid", "file:///u/four.wav"};
    QCOMPARE(entries, expected);
}

void ParserTest::errorTexts() {
    for (int code : {-1, 1, 258, 999, 65535})
        QVERIFY2(errorString(code).startsWith("Unknown error"), qPrintable(errorString(code)));
    for (int code : {err::kInvalidDeviceName, err::kUnsupportedFunction, err::kFileNotFound,
                     err::kOutOfRange, err::kInvalidFile, err::kWaveOutputsInUse}) {
        const QString text = errorString(code);
        QVERIFY(!text.startsWith("Unknown") && text.endsWith('.'));
    }
}

// sysinfo needs no device, so reply cutting is seen here without GStreamer.
void ParserTest::sysinfoAndReplyCutting() {
    std::string reply = "old";
    QCOMPARE(sendString("sysinfo all quantity", &reply, 12), 0);
    QCOMPARE(reply, std::string("4"));
    const char* names[] = {"waveaudio", "sequencer", "avivideo", "MPEGVideo"};
    for (int i = 1; i <= 4; ++i) {
        QCOMPARE(sendString("sysinfo all name " + std::to_string(i), &reply, 12), 0);
        QCOMPARE(reply, std::string(names[i - 1]));
    }
    QCOMPARE(sendString("sysinfo all name 5", &reply, 12), err::kOutOfRange);
    QCOMPARE(reply, std::string());
    QCOMPARE(sendString("sysinfo all name 1", &reply, 5), 0);
    QCOMPARE(reply, std::string("wave"));
    QCOMPARE(sendString("sysinfo all name 1", &reply, 1), 0);
    QCOMPARE(reply, std::string());
    QCOMPARE(sendString("sysinfo all name 1", &reply, 0), 0);
    QCOMPARE(reply, std::string());
    QString qreply;
    QCOMPARE(send("SYSINFO ALL NAME 4", &qreply, 20), 0);
    QCOMPARE(qreply, QString("MPEGVideo"));
    QCOMPARE(sendString("status nothere mode", &reply, 12), err::kInvalidDeviceName);
    QCOMPARE(sendString("play all", &reply, 12), err::kCannotUseAll);
}

QTEST_GUILESS_MAIN(ParserTest)
#include "test_mci_parser.moc"
