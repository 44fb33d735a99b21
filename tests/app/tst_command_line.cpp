// Reading the arguments: Qt's options, "--", the usage for a wrong option, the joined path.
#include <QtTest>
#include <vector>

#include "app/command_line.h"

using zarvi::CommandLine;

Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reads_data();
    void reads();
};

void TestCommandLine::reads_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("qtArguments"); // how many of argv Qt may read, the program included
    using A = CommandLine::Action;
    QTest::newRow("none") << QStringList{} << A::Run << "" << 1;
    QTest::newRow("path") << QStringList{"/m/tone.wav"} << A::Run << "/m/tone.wav" << 2;
    QTest::newRow("words joined") << QStringList{"\"/m/my", "song.wav\""} << A::Run
                                  << "\"/m/my song.wav\"" << 3;
    QTest::newRow("style before") << QStringList{"-style", "Fusion", "/m/tone.wav"} << A::Run
                                  << "/m/tone.wav" << 4;
    QTest::newRow("style after") << QStringList{"/m/tone.wav", "--style=Fusion"} << A::Run
                                 << "/m/tone.wav" << 3;
    QTest::newRow("x11 options") << QStringList{"-display", ":1", "-reverse", "/m"} << A::Run
                                 << "/m" << 5;
    QTest::newRow("platform") << QStringList{"--platform", "wayland", "/m"} << A::Run << "/m" << 4;
    QTest::newRow("double dash ends options")
        << QStringList{"-reverse", "--", "-style", "-x.wav"} << A::Run << "-style -x.wav" << 2;
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "/m"} << A::Usage << "" << 3;
    QTest::newRow("unknown short") << QStringList{"/m", "-z"} << A::Usage << "" << 3;
    QTest::newRow("dash path that exists")
        << QStringList{"-live.wav"} << A::Run << "-live.wav" << 2;
    QTest::newRow("dash word of an existing path")
        << QStringList{"/m/take", "-two.wav"} << A::Run << "/m/take -two.wav" << 3;
    QTest::newRow("help wins") << QStringList{"/m", "--help"} << A::Help << "" << 3;
    QTest::newRow("version") << QStringList{"--version"} << A::Version << "" << 2;
    QTest::newRow("help after double dash is a path")
        << QStringList{"--", "--help"} << A::Run << "--help" << 1;
}

void TestCommandLine::reads() {
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, path);
    QFETCH(int, qtArguments);
    std::vector<QByteArray> bytes{"zarvi"};
    for (const QString& a : arguments)
        bytes.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const QStringList existing{"-live.wav", "/m/take -two.wav", "/m", "/m/tone.wav"};
    const CommandLine line = zarvi::readCommandLine(
        int(bytes.size()), argv.data(), [&](const QString& p) { return existing.contains(p); });
    QCOMPARE(line.action, action);
    if (action == CommandLine::Action::Run) QCOMPARE(line.path, path);
    if (action == CommandLine::Action::Usage) QVERIFY(line.wrongOption.startsWith('-'));
    if (action == CommandLine::Action::Run) QCOMPARE(line.qtArgumentCount, qtArguments);
}

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
