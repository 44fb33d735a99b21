// The zarvi-mci program as a user runs it.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "fixtures.h"

class ToolTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void argumentsInTurn();
    void linesOfStandardInput();
    void playsWhileTheNextLineIsAwaited();
    void waitsForPendingNotify();
    void nameWithQuotes();
    void midiPlayStartsNoThreadTeam();
    void help();

private:
    QString tool() const { return qEnvironmentVariable("ZARVI_BUILD_DIR") + "/zarvi-mci"; }
    QStringList runTool(const QStringList& args, const QByteArray& input = {}, int* exit = nullptr);
    QTemporaryDir dir_;
};

void ToolTest::initTestCase() {
    QVERIFY(QFile::exists(tool()));
    QString failure;
    QVERIFY2(fixtures::makeAll(dir_.path(), &failure), qPrintable(failure));
}

QStringList ToolTest::runTool(const QStringList& args, const QByteArray& input, int* exit) {
    QProcess p;
    p.start(tool(), args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) return {"timed out"};
    if (exit) *exit = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

void ToolTest::argumentsInTurn() {
    for (const char* name : {"tone.wav", "tone.mp3", "song.mid", "clip.avi"}) {
        int exit = -1;
        const QStringList lines =
            runTool({"open \"" + dir_.filePath(name) + "\" alias dede", "status dede samplespersec",
                     "play dede wait", "status dede mode", "status dede colour"},
                    {}, &exit);
        QCOMPARE(exit, 0);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QString("0\t"));
        QCOMPARE(lines[1], QString(name == QStringLiteral("song.mid") ? "274\t" : "0\t")
                               .append(name == QStringLiteral("song.mid")
                                           ? "The device cannot tell or do this for its file."
                                       : name == QStringLiteral("clip.avi") ? "16000"
                                                                            : "44100"));
        QCOMPARE(lines[2], QString("0\t"));
        QCOMPARE(lines[3], QString("0\tstopped"));
        QVERIFY(lines[4].startsWith("259\t"));
    }
}

void ToolTest::linesOfStandardInput() {
    const QByteArray input = "open \"" + dir_.filePath("short.wav").toUtf8() +
                             "\" alias dede\r\nstatus dede length\nbogus\n";
    int exit = -1;
    const QStringList lines = runTool({}, input, &exit);
    QCOMPARE(exit, 0);
    QCOMPARE(lines, (QStringList{"0\t", "0\t50", "261\tThe command verb is not known."}));
}

// A play typed on standard input sounds before the next line comes.
void ToolTest::playsWhileTheNextLineIsAwaited() {
    QProcess p;
    p.start(tool(), {});
    QVERIFY(p.waitForStarted());
    p.write("open \"" + dir_.filePath("tone.wav").toUtf8() + "\" alias dede\nplay dede\n");
    QTest::qWait(600);
    p.write("status dede position\n");
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(30000));
    const QStringList lines =
        QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[2].startsWith("0\t") && lines[2].mid(2).toInt() > 0, qPrintable(lines[2]));
}

void ToolTest::waitsForPendingNotify() {
    int exit = -1;
    const QStringList lines = runTool(
        {"open \"" + dir_.filePath("tone.wav") + "\" alias dede", "play dede notify"}, {}, &exit);
    QCOMPARE(lines, (QStringList{"0\t", "0\t", "notify 1"}));
    const QStringList cut =
        runTool({"--timeout", "0.3", "open \"" + dir_.filePath("tone.wav") + "\" alias dede",
                 "play dede notify"});
    QCOMPARE(cut, (QStringList{"0\t", "0\t", "notify 4"})); // closed at the time-out
}

// The escape the help gives: a quote inside a quoted name is written twice.
void ToolTest::nameWithQuotes() {
    QVERIFY(QFile::copy(dir_.filePath("short.wav"), dir_.filePath("12\" \"mix\".wav")));
    QString quoted = dir_.filePath("12\" \"mix\".wav");
    quoted.replace("\"", "\"\"");
    const QStringList lines = runTool({"open \"" + quoted + "\" alias dede", "status dede length"});
    QCOMPARE(lines, (QStringList{"0\t", "0\t50"}));
}

// fluidsynth loads its soundfont on an OpenMP team of one thread per core (twelve here), and
// the team stays for the life of the process: a MIDI play starts none of it.
void ToolTest::midiPlayStartsNoThreadTeam() {
    const QString song = dir_.filePath("long.mid");
    QFile f(song);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(fixtures::midiFile(30, 400000)); // 12 s
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OMP_NUM_THREADS", "12");
    p.setProcessEnvironment(env);
    p.start(tool(), {"open \"" + song + "\" alias dede", "play dede wait"});
    QVERIFY(p.waitForReadyRead(20000)); // the open's line: the synthesizer has its soundfont
    QCOMPARE(p.readLine(), QByteArray("0\t\n"));
    QTest::qWait(500);
    const qsizetype threads = QDir(QString("/proc/%1/task").arg(p.processId()))
                                  .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                  .size();
    p.kill();
    p.waitForFinished();
    QVERIFY2(threads > 0 && threads < 10, qPrintable(QString::number(threads)));
}

void ToolTest::help() {
    int exit = -1;
    const QStringList lines = runTool({"--help"}, {}, &exit);
    QCOMPARE(exit, 0);
    QVERIFY(lines.join('\n').contains("--timeout"));
    QVERIFY(lines.join('\n').contains("notify"));
    QVERIFY(lines.join('\n').contains("open \"12\"\" mix.wav\" alias dede"));
}

QTEST_GUILESS_MAIN(ToolTest)
#include "test_mci_tool.moc"
