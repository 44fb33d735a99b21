// The setup launcher: its steps with stand-in services, and the real program finding and
// starting an installer (a stand-in script that records its arguments).
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "setup/launcher.h"
#include "setup_testing.h"

using zarvi::setup::Box;
using zarvi::setup::LauncherServices;

namespace {

struct Recorder {
    QList<Box> boxes;
    QList<std::string> starts;
    int answer = zarvi::setup::kIdYes;
    std::optional<std::string> directory = std::string("/opt/zarvi");
    int startResult = 42;

    LauncherServices services() {
        return {[this](const Box& b) {
                    boxes.append(b);
                    return b.buttons == Box::Buttons::YesNo ? answer : zarvi::setup::kIdOk;
                },
                [this] { return directory; },
                [this](const std::string& p) {
                    starts.append(p);
                    return startResult;
                }};
    }
};

QString setupProgram() {
    return qEnvironmentVariable("ZARVI_BUILD_DIR") + "/zarvi-setup";
}

// A stand-in installer that writes its arguments, one per line, to `record`.
void writeFakeInstaller(const QString& folder, const QString& record) {
    QFile script(folder + "/zarvi-inf");
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                 record.toUtf8() + ".part'\n/bin/mv '" + record.toUtf8() + ".part' '" +
                 record.toUtf8() + "'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Runs a copy of zarvi-setup that lies in `folder`, started in `work`, with the boxes answered
// by `answer` and logged to tmp/boxes; PATH is `path` when given. Returns the exit code.
int runSetupCopy(const QTemporaryDir& tmp, const QString& folder, const QString& work,
                 const QString& answer, const QString& path = {}) {
    QDir().mkpath(folder);
    QDir().mkpath(work);
    QFile::copy(setupProgram(), folder + "/zarvi-setup");
    QProcessEnvironment env =
        zarvi::testing::setupEnvironment(tmp.path() + "/boxes", answer, tmp.path());
    if (!path.isEmpty()) env.insert("PATH", path);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(work);
    p.start(folder + "/zarvi-setup", {});
    if (!p.waitForFinished(10000)) return -1;
    return p.exitCode();
}

} // namespace

class TstSetupLauncher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parameterStringKeepsTheDirectoryAsItIs_data();
    void parameterStringKeepsTheDirectoryAsItIs();
    void answersAndLaunchResults_data();
    void answersAndLaunchResults();
    void programStartsTheInstallerBesideIt();
    void programOnNoStartsNothing();
    void programFindsTheInstallerOnPath();
    void programWithoutInstallerShowsTheErrorBox();
};

void TstSetupLauncher::parameterStringKeepsTheDirectoryAsItIs_data() {
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("parameters");
    QTest::newRow("blanks, unquoted")
        << "/home/ann/My Downloads/zarvi 0.1"
        << "setupapi,InstallHinfSection DefaultInstall 132 /home/ann/My Downloads/zarvi "
           "0.1/setup.inf";
    QTest::newRow("root: two slashes in a row")
        << "/"
        << "setupapi,InstallHinfSection DefaultInstall 132 //setup.inf";
    QTest::newRow("no clean-up of odd spellings")
        << "/a/./b//c"
        << "setupapi,InstallHinfSection DefaultInstall 132 /a/./b//c/setup.inf";
}

void TstSetupLauncher::parameterStringKeepsTheDirectoryAsItIs() {
    QFETCH(QString, directory);
    QFETCH(QString, parameters);
    Recorder r;
    r.directory = directory.toStdString();
    QCOMPARE(zarvi::setup::runLauncher(r.services()), 42);
    QCOMPARE(r.starts.size(), 1);
    QCOMPARE(QString::fromStdString(r.starts[0]), parameters);
}

void TstSetupLauncher::answersAndLaunchResults_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("directoryReadable");
    QTest::addColumn<int>("startResult");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("starts");
    QTest::addColumn<bool>("errorBox");
    QTest::newRow("No ends at once") << 7 << true << 42 << 7 << 0 << false;
    QTest::newRow("Yes, started: the launch result") << 6 << true << 42 << 42 << 1 << false;
    QTest::newRow("Yes, 33 counts as started") << 6 << true << 33 << 33 << 1 << false;
    QTest::newRow("Yes, not found") << 6 << true << 2 << 1 << 1 << true;
    QTest::newRow("Yes, 32 counts as failed") << 6 << true << 32 << 1 << 1 << true;
    QTest::newRow("Yes, directory unreadable") << 6 << false << 42 << 1 << 0 << true;
}

void TstSetupLauncher::answersAndLaunchResults() {
    QFETCH(int, answer);
    QFETCH(bool, directoryReadable);
    QFETCH(int, startResult);
    QFETCH(int, exitCode);
    QFETCH(int, starts);
    QFETCH(bool, errorBox);
    Recorder r;
    r.answer = answer;
    r.startResult = startResult;
    if (!directoryReadable) r.directory.reset();
    QCOMPARE(zarvi::setup::runLauncher(r.services()), exitCode);
    QCOMPARE(r.starts.size(), starts);

    QCOMPARE(r.boxes.size(), errorBox ? 2 : 1);
    const Box& ask = r.boxes[0];
    QCOMPARE(ask.caption, std::string("Setup"));
    QCOMPARE(ask.text, std::string("This will install Zarvi.         Do you wish to continue?"));
    QVERIFY(ask.icon == Box::Icon::Information && ask.buttons == Box::Buttons::YesNo);
    if (errorBox) {
        const Box& error = r.boxes[1];
        QCOMPARE(error.caption, std::string("Setup error"));
        QCOMPARE(error.text, std::string("Unable to start setup. Please, right-click on the file "
                                         "'setup.inf' and choose Install."));
        QVERIFY(error.icon == Box::Icon::Error && error.buttons == Box::Buttons::Ok);
    }
}

void TstSetupLauncher::programStartsTheInstallerBesideIt() {
    QTemporaryDir tmp;
    const QString bin = tmp.path() + "/bin", work = tmp.path() + "/my setup folder";
    QDir().mkpath(bin);
    writeFakeInstaller(bin, tmp.path() + "/started");
    QCOMPARE(runSetupCopy(tmp, bin, work, "yes"), 42);
    // The launcher does not wait: the installer may still be running when it has ended.
    QVERIFY(zarvi::testing::waitUntil([&] { return QFile::exists(tmp.path() + "/started"); }));
    QFile record(tmp.path() + "/started");
    QVERIFY(record.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(record.readAll()),
             "setupapi,InstallHinfSection DefaultInstall 132 " + work + "/setup.inf\n");
    QCOMPARE(zarvi::testing::readBoxLog(tmp.path() + "/boxes").size(), 1);
}

void TstSetupLauncher::programOnNoStartsNothing() {
    QTemporaryDir tmp;
    writeFakeInstaller(tmp.path(), tmp.path() + "/started");
    QCOMPARE(runSetupCopy(tmp, tmp.path(), tmp.path(), "no"), 7);
    // A start would have happened before the launcher ended; give its script time to record.
    QTest::qWait(500);
    QVERIFY(!QFile::exists(tmp.path() + "/started"));
    QVERIFY(!QFile::exists(tmp.path() + "/started.part"));
    QCOMPARE(zarvi::testing::readBoxLog(tmp.path() + "/boxes").size(), 1);
}

void TstSetupLauncher::programFindsTheInstallerOnPath() {
    QTemporaryDir tmp;
    const QString onPath = tmp.path() + "/path";
    QDir().mkpath(onPath);
    writeFakeInstaller(onPath, tmp.path() + "/started");
    const QString alone = tmp.path() + "/alone";
    QCOMPARE(runSetupCopy(tmp, alone, alone, "yes", onPath), 42);
    QVERIFY(zarvi::testing::waitUntil([&] { return QFile::exists(tmp.path() + "/started"); }));
}

void TstSetupLauncher::programWithoutInstallerShowsTheErrorBox() {
    QTemporaryDir tmp;
    const QString alone = tmp.path() + "/alone", empty = tmp.path() + "/empty";
    QDir().mkpath(empty);
    QCOMPARE(runSetupCopy(tmp, alone, alone, "yes", empty), 1);
    const auto boxes = zarvi::testing::readBoxLog(tmp.path() + "/boxes");
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].buttons, QString("yesno"));
    QCOMPARE(boxes[1].caption, QString("Setup error"));
    QCOMPARE(boxes[1].icon, QString("error"));
    QVERIFY(boxes[1].text.startsWith("Unable to start setup."));
}

QTEST_GUILESS_MAIN(TstSetupLauncher)
#include "tst_setup_launcher.moc"
