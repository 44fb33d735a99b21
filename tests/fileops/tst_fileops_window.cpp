// The file commands through the main window, with every dialog answered by the test: details
// of real media files, copy and move targets, rename, delete to the trash or for good, undo and
// the path on the clipboard.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/form1.h"
#include "fileops/progress.h"
#include "fileops/prompts.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"
#include "tests/app/apptesting.h"
#include "tests/mci/fixtures.h"
#include "tests/shell/files.h"

using namespace zarvi;
using zarvi::testing::action;
using zarvi::testing::child;
using zarvi::testing::FreshSettings;
using zarvi::testing::Messages;

using testfiles::entries;
using testfiles::readFile;
using testfiles::writeFile;

namespace {

bool launch(const QString& description) {
    return fixtures::run("gst-launch-1.0",
                         QStringList{"-q"} + QProcess::splitCommand(description)) == 0;
}

// The device lines of a details text: the labels after the empty line, in order.
QStringList deviceLabels(const QString& text) {
    const QStringList lines = text.split("\r\n");
    QStringList labels;
    for (qsizetype i = lines.indexOf(QString()) + 1; i > 0 && i < lines.size(); ++i)
        labels << lines[i].section('\t', 0, 0);
    return labels;
}

} // namespace

class TestFileOpsWindow : public QObject {
    Q_OBJECT

    QTemporaryDir media_; // generated once: a wave, an MP3, a MIDI and a video file
    std::unique_ptr<FreshSettings> fresh_;
    std::unique_ptr<QTemporaryDir> data_;
    std::unique_ptr<Messages> messages_;
    // Without a drag in progress the toolkit delivers no drop, so a test calls the handler.
    struct Window : Form1 {
        Window() : Form1(QString()) {}
        using Form1::dropEvent;
    };
    std::unique_ptr<Window> w;

    // What the prompts were asked, and how the test answers them.
    QStringList asked;
    std::optional<QString> saveAnswer, inputAnswer;
    bool confirmAnswer = true;
    QString detailsTitle, detailsText;

    void open(const QString& folder) {
        zarvi::testing::listFolder(*w, folder);
        w->Suona();
    }
    QString current() const { return w->context()->CurrentFile(); }
    void run(const char* command) { w->commands().trigger(command); }

    // A folder of small wave files that play.
    QString waveFolder(QTemporaryDir& dir, const QStringList& names) {
        for (const QString& name : names)
            if (!QFile::copy(media_.filePath("tone.wav"), dir.filePath(name))) return {};
        return dir.path();
    }

private Q_SLOTS:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString tone = "audiotestsrc num-buffers=10 samplesperbuffer=4410 ! "
                             "audio/x-raw,format=S16LE,rate=44100,channels=2 ! ";
        QVERIFY(launch(tone + "wavenc ! filesink location=" + media_.filePath("tone.wav")));
        QVERIFY(launch(tone +
                       "lamemp3enc ! id3v2mux ! filesink location=" + media_.filePath("tone.mp3")));
        QVERIFY(launch("videotestsrc num-buffers=15 ! "
                       "video/x-raw,width=160,height=120,framerate=15/1 ! jpegenc ! avimux ! "
                       "filesink location=" +
                       media_.filePath("clip.avi")));
        QVERIFY(writeFile(media_.filePath("song.mid"), fixtures::midiFile(4, 400000)));
    }

    void init() {
        fresh_ = std::make_unique<FreshSettings>();
        data_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", QFile::encodeName(data_->path()));
        messages_ = std::make_unique<Messages>();
        settings::write("Options", "AutoPlay", "0");
        settings::write("Options", "SubDir", "0");
        asked.clear();
        saveAnswer.reset();
        inputAnswer.reset();
        confirmAnswer = true;
        fileops::Prompts p;
        p.saveTarget = [this](QWidget*, const QString& title, const QString& folder,
                              const QString& path) {
            asked << title + "|" + folder + "|" + path;
            return saveAnswer;
        };
        p.inputText = [this](QWidget*, const QString& title, const QString& prompt,
                             const QString& text) {
            asked << title + "|" + prompt + "|" + text;
            return inputAnswer;
        };
        p.confirm = [this](QWidget*, const QString& question, const QString& accept,
                           bool acceptIsDefault) {
            asked << question + "|" + accept + (acceptIsDefault ? "|Enter" : "");
            return confirmAnswer;
        };
        p.information = [this](QWidget*, const QString& title, const QString& text) {
            detailsTitle = title;
            detailsText = text;
        };
        fileops::setPrompts(p);
        w = std::make_unique<Window>();
        zarvi::testing::startWindow(*w);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    void cleanup() {
        w.reset();
        fileops::setPrompts({});
        messages_.reset();
        data_.reset();
        fresh_.reset();
    }

    void detailsOfMediaFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("wave")
            << "tone.wav"
            << QStringList{"Mci device:",   "Product:",  "Format:",           "Sample rate:",
                           "Bit depth:",    "Channels:", "Block align:",      "Length:",
                           "Milliseconds:", "Samples:",  "Bytes per second:", "Output:"}
            << QStringList{"Mci device:\twaveaudio", "Format:\t\tpcm",
                           "Sample rate:\t44100",    "Bit depth:\t\t16",
                           "Channels:\t2",           "Block align:\t4",
                           "Length:\t\t0:01",        "Milliseconds:\t1,000",
                           "Samples:\t\t44,100",     "Bytes per second:\t172.3Kbps - 176400bps"};
        QTest::newRow("MIDI") << "song.mid" << QStringList{}
                              << QStringList{"Mci device:\tsequencer", "Tempo:\t\t150 bpm"};
        QTest::newRow("video") << "clip.avi" << QStringList{}
                               << QStringList{"Mci device:\tavivideo",
                                              "Video algorithm:\tMotion JPEG"};
        QTest::newRow("MP3") << "tone.mp3" << QStringList{}
                             << QStringList{"Mci device:\tMPEGVideo", "Format:\t\tmp3"};
    }

    void detailsOfMediaFiles() {
        QFETCH(QString, file);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        QVERIFY(QFile::copy(media_.filePath(file), dir.filePath(file)));
        open(dir.path());
        run("details");
        QCOMPARE(detailsTitle, file + " - Details");
        const QStringList text = detailsText.split("\r\n");
        QCOMPARE(text.value(0), "Filename:\t\t" + file);
        QCOMPARE(text.value(1), "Location:\t\t" + dir.path());
        QVERIFY2(QRegularExpression("^Size:\t\t\\d[\\d.]* (bytes|Kb \\([\\d,]+ bytes\\))$")
                     .match(text.value(2))
                     .hasMatch(),
                 qPrintable(text.value(2)));
        QVERIFY2(text.value(3).startsWith("Type:\t\t") && text.value(3).size() > 7,
                 qPrintable(text.value(3)));
        QCOMPARE(text.value(4), QString("Attributes:\tNormal"));
        QVERIFY(text.value(5).startsWith("Last saved:\t"));
        QCOMPARE(text.value(6), QString());
        if (!labels.isEmpty()) QCOMPARE(deviceLabels(detailsText), labels);
        for (const QString& line : lines)
            QVERIFY2(text.contains(line), qPrintable(line + " not in:\n" + detailsText));
        QVERIFY(messages_->texts.isEmpty());
        // The device is left answering in milliseconds.
        QString length;
        QCOMPARE(mci::send("status dede length", &length, 12), 0);
        if (file == "tone.wav") QCOMPARE(length, QString("1000"));
    }

    void detailsWithoutDeviceOrFile() {
        QTemporaryDir dir;
        open(waveFolder(dir, {"a.wav"}));
        w->MCIclose();
        run("details");
        QCOMPARE(detailsTitle, QString("a.wav - Details"));
        QVERIFY2(detailsText.endsWith("\r\n") &&
                     detailsText.section("\r\n", -2, -2).startsWith("Last saved:\t") &&
                     !detailsText.contains("Mci device:"),
                 qPrintable(detailsText));

        // A file that vanished since it was listed is reported, and no box is shown.
        detailsTitle.clear();
        QVERIFY(QFile::remove(dir.filePath("a.wav")));
        run("details");
        QVERIFY(detailsTitle.isEmpty());
        QCOMPARE(messages_->icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
    }

    // Typing in the folder box, Delete edits the text and deletes nothing.
    void deleteKeyInTheFolderBoxDeletesNothing() {
        QTemporaryDir dir;
        open(waveFolder(dir, {"a.wav"}));
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QComboBox* box = zarvi::testing::named(*w).cmbFolder;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(asked, QStringList());
        QCOMPARE(entries(dir.path()), QStringList{"a.wav"});
    }

    void cancelledTargetDialogsChangeNothing() {
        QTemporaryDir dir;
        open(waveFolder(dir, {"a.wav"}));
        QString mode;
        QCOMPARE(mci::send("status dede mode", &mode, 20), 0);
        run("mnuCopyFile");
        run("mnuMove");
        QCOMPARE(asked, QStringList({"Copy to||" + dir.filePath("a.wav"),
                                     "Move to||" + dir.filePath("a.wav")}));
        QCOMPARE(entries(dir.path()), QStringList{"a.wav"});
        QCOMPARE(settings::read("Options", "CopyTo"), QString());
        QCOMPARE(settings::read("Options", "MoveTo"), QString());
        QCOMPARE(mci::send("status dede mode", &mode, 20), 0); // the device is still open
        QCOMPARE(current(), dir.filePath("a.wav"));
    }

    void copyAndMoveRememberTheirFolders() {
        QTemporaryDir dir, copies, moves;
        open(waveFolder(dir, {"a.wav", "b.wav"}));
        const QByteArray bytes = readFile(dir.filePath("a.wav"));
        saveAnswer = copies.filePath("a copy.wav");
        run("copyto");
        QCOMPARE(readFile(copies.filePath("a copy.wav")), bytes);
        QCOMPARE(current(), dir.filePath("a.wav"));
        saveAnswer = "  " + moves.filePath("a.wav") + " "; // blanks around it are trimmed
        run("moveto");
        QCOMPARE(readFile(moves.filePath("a.wav")), bytes);
        QCOMPARE(entries(dir.path()), QStringList{"b.wav"});
        QCOMPARE(current(), dir.filePath("b.wav")); // listed again, the next file plays
        QCOMPARE(settings::read("Options", "CopyTo"), copies.path());
        QCOMPARE(settings::read("Options", "MoveTo"), moves.path());

        saveAnswer.reset();
        asked.clear();
        run("mnuCopyFile");
        run("mnuMove");
        QCOMPARE(asked, QStringList({"Copy to|" + copies.path() + "|" + dir.filePath("b.wav"),
                                     "Move to|" + moves.path() + "|" + dir.filePath("b.wav")}));
        QVERIFY(messages_->texts.isEmpty());
    }

    void copyOverAnExistingFileAsksFirst() {
        QTemporaryDir dir, other;
        open(waveFolder(dir, {"a.wav"}));
        QVERIFY(writeFile(other.filePath("a.wav"), "older"));
        saveAnswer = other.filePath("a.wav");
        confirmAnswer = false;
        run("mnuCopyFile");
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked[1].contains("already exists") && asked[1].endsWith("|Replace"),
                 qPrintable(asked[1]));
        QCOMPARE(readFile(other.filePath("a.wav")), QByteArray("older"));
        confirmAnswer = true;
        run("mnuCopyFile");
        QCOMPARE(readFile(other.filePath("a.wav")), readFile(dir.filePath("a.wav")));
        // Onto itself: refused with the reason, the file untouched.
        saveAnswer = dir.filePath("a.wav");
        run("mnuCopyFile");
        QCOMPARE(messages_->texts.size(), 1);
        QVERIFY2(messages_->texts[0].contains("same file"), qPrintable(messages_->texts[0]));
        QCOMPARE(readFile(dir.filePath("a.wav")), readFile(media_.filePath("tone.wav")));
    }

    // The Cancel button of the progress dialog, clicked as the window system delivers it.
    void cancelledCopyLeavesNoTarget_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel clicked") << false;
        QTest::newRow("Esc pressed") << true;
    }
    void cancelledCopyLeavesNoTarget() {
        QFETCH(bool, escape);
        QTemporaryDir dir, other;
        open(waveFolder(dir, {"a.wav", "big.wav"}));
        {
            QFile big(dir.filePath("big.wav"));
            QVERIFY(big.open(QIODevice::Append));
            const QByteArray block(1 << 20, 'b');
            for (int i = 0; i < 256; ++i)
                QCOMPARE(big.write(block), qint64(block.size()));
        }
        const qint64 size = QFileInfo(dir.filePath("big.wav")).size();
        w->NextFile();
        QCOMPARE(current(), dir.filePath("big.wav"));
        fileops::setProgressDelayMs(0);
        // The copy waits after its first piece until the dialog has been answered, so the
        // answer always comes while it runs, however loaded the machine.
        std::atomic<bool> clicked = false;
        fileops::setAfterChunk([&clicked](qint64) {
            for (int i = 0; i < 20000 && !clicked.load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        QTimer poll;
        poll.setInterval(1);
        connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qApp->findChild<QProgressDialog*>("frmProgress");
            for (QWidget* top : QApplication::topLevelWidgets())
                if (!dialog && top->objectName() == "frmProgress")
                    dialog = qobject_cast<QProgressDialog*>(top);
            if (clicked || !dialog || !dialog->isVisible()) return;
            auto* cancel = dialog->findChild<QPushButton*>();
            if (!cancel || !dialog->windowHandle()) return;
            // As a user presses it: in the dialog once it is the active window, where Esc is its
            // Cancel shortcut.
            if (escape && QApplication::activeWindow() != dialog) return;
            if (escape)
                QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            else
                QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                                  cancel->mapTo(dialog, cancel->rect().center()));
            clicked = true;
        });
        poll.start();
        saveAnswer = other.filePath("big.wav");
        run("mnuCopyFile");
        poll.stop();
        fileops::setAfterChunk({});
        fileops::setProgressDelayMs(500);
        QVERIFY(clicked);
        QCOMPARE(entries(other.path()), QStringList());
        QCOMPARE(QFileInfo(dir.filePath("big.wav")).size(), size);
        QVERIFY(messages_->texts.isEmpty());
    }

    void rename_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("refusal"); // a part of the message, empty when none
        QTest::newRow("same name") << "a.wav" << QStringList{"a.wav", "b.wav"} << "";
        QTest::newRow("case only") << "A.wav" << QStringList{"A.wav", "b.wav"} << "";
        QTest::newRow("new name") << "c.wav" << QStringList{"b.wav", "c.wav"} << "";
        QTest::newRow("existing name")
            << "b.wav" << QStringList{"a.wav", "b.wav"} << "already exists";
        QTest::newRow("slash") << "x/c.wav" << QStringList{"a.wav", "b.wav"} << "\"/\"";
        QTest::newRow("too long") << QString(300, 'n') << QStringList{"a.wav", "b.wav"}
                                  << "too long";
    }

    void rename() {
        QFETCH(QString, answer);
        QFETCH(QStringList, after);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        open(waveFolder(dir, {"a.wav", "b.wav"}));
        const QByteArray other = readFile(dir.filePath("b.wav")) + "other";
        QVERIFY(writeFile(dir.filePath("b.wav"), other)); // still plays, told apart by its bytes
        inputAnswer = answer;
        run("mnuRename");
        QCOMPARE(asked, QStringList{"Rename|Rename 'a.wav' to:|a.wav"});
        QCOMPARE(entries(dir.path()), after);
        QCOMPARE(readFile(dir.filePath("b.wav")), other);
        if (refusal.isEmpty()) {
            QVERIFY2(messages_->texts.isEmpty(), qPrintable(messages_->texts.join("\n")));
        } else {
            QCOMPARE(messages_->texts.size(), 1);
            QVERIFY2(messages_->texts[0].contains(refusal), qPrintable(messages_->texts[0]));
        }
        if (answer == "A.wav") QCOMPARE(current(), dir.filePath("A.wav"));
        QCOMPARE(action(*w, "mnuUndo")->isEnabled(), answer == "A.wav" || answer == "c.wav");
    }

    void deleteToTrashAndUndo() {
        QTemporaryDir dir;
        open(waveFolder(dir, {"a.wav", "b.wav"}));
        QVERIFY(!action(*w, "mnuUndo")->isEnabled());
        QCOMPARE(child<QMenu>(*w, "mnuEdit")->actions().first(), action(*w, "mnuUndo"));
        // Answered No: the file stays, and the same file plays anew.
        confirmAnswer = false;
        run("mnuDelete");
        QCOMPARE(asked, QStringList{"Move 'a.wav' to the trash?|Move to Trash|Enter"});
        QCOMPARE(entries(dir.path()), QStringList({"a.wav", "b.wav"}));
        QCOMPARE(current(), dir.filePath("a.wav"));

        confirmAnswer = true;
        run("mnuDelete");
        const QString trash = data_->path() + "/Trash";
        QCOMPARE(entries(dir.path()), QStringList{"b.wav"});
        QCOMPARE(entries(trash + "/files"), QStringList{"a.wav"});
        const QString info = QString::fromUtf8(readFile(trash + "/info/a.wav.trashinfo"));
        QVERIFY2(info.startsWith("[Trash Info]\nPath=" + dir.filePath("a.wav") + "\nDeletionDate="),
                 qPrintable(info));
        QCOMPARE(current(), dir.filePath("b.wav"));
        QVERIFY(action(*w, "mnuUndo")->isEnabled());

        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(entries(dir.path()), QStringList({"a.wav", "b.wav"}));
        QCOMPARE(entries(trash + "/files"), QStringList());
        QCOMPARE(entries(trash + "/info"), QStringList());
        QCOMPARE(current(), dir.filePath("a.wav"));
        QVERIFY(!action(*w, "mnuUndo")->isEnabled());
        QVERIFY(messages_->texts.isEmpty());
    }

    // A path holding a NUL reaches the system cut short at it: "victim\0/v.wav" named the
    // folder "victim", which Delete then moved to the trash whole. Each way a path comes in
    // refuses it, and nothing is deleted afterwards.
    void pathsWithANulOpenNothing_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("dropped URI with %00") << "drop";
        QTest::newRow("folder box with a NUL, Enter") << "folder box";
        QTest::newRow("hand-over or MPRIS path with a NUL") << "hand-over";
    }
    void pathsWithANulOpenNothing() {
        QFETCH(QString, way);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("victim"));
        QVERIFY(QFile::copy(media_.filePath("tone.wav"), dir.filePath("victim/v.wav")));
        const QString victim = dir.filePath("victim");
        const QString nulPath = victim + QChar(u'\0') + "/v.wav";
        if (way == "drop") {
            QMimeData data;
            data.setUrls(
                {QUrl(QUrl::fromLocalFile(victim).toString(QUrl::FullyEncoded) + "%00/v.wav")});
            QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            w->dropEvent(&drop);
        } else if (way == "folder box") {
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            QComboBox* box = child<QComboBox>(*w, "cmbFolder");
            box->setFocus();
            box->setEditText(nulPath);
            QTest::keyClick(w->windowHandle(), Qt::Key_Return);
            QTest::qWait(700); // past the typing pause
        } else {
            w->takeHandOver(nulPath);
        }
        QCoreApplication::processEvents();
        QVERIFY(w->context()->CurrentFolder() != victim);
        QVERIFY(current().isEmpty());
        run("mnuDelete");
        QCOMPARE(entries(dir.path()), QStringList{"victim"});
        QCOMPARE(entries(victim), QStringList{"v.wav"});
        QCOMPARE(entries(data_->path() + "/Trash/files"), QStringList());
    }

    // The real box: Enter takes its default button.
    void enterAnswersTheConfirmationsDefault_data() {
        QTest::addColumn<bool>("acceptIsDefault");
        QTest::newRow("to the trash: Enter confirms") << true;
        QTest::newRow("for good: Enter cancels") << false;
    }
    void enterAnswersTheConfirmationsDefault() {
        QFETCH(bool, acceptIsDefault);
        std::unique_ptr<QMessageBox> box(
            zarvi::fileops::confirmationBox(nullptr, "Sure?", "Do it", acceptIsDefault));
        box->show();
        QVERIFY(QTest::qWaitForWindowActive(box.get()));
        QTest::keyClick(box.get(), Qt::Key_Return);
        QTRY_VERIFY(!box->isVisible());
        QCOMPARE(zarvi::fileops::confirmed(*box), acceptIsDefault);
    }

    void shiftDeleteDeletesForGood() {
        QTemporaryDir dir;
        open(waveFolder(dir, {"a.wav", "b.wav"}));
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w.get(), Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].startsWith("Permanently delete 'a.wav'?") && asked[0].endsWith("|Delete"),
                 qPrintable(asked[0]));
        QCOMPARE(entries(dir.path()), QStringList{"b.wav"});
        QVERIFY(entries(data_->path() + "/Trash/files").isEmpty());
        QVERIFY(!action(*w, "mnuUndo")->isEnabled());
        // Del alone asks about the trash.
        QTest::keyClick(w.get(), Qt::Key_Delete);
        QCOMPARE(asked.value(1), QString("Move 'b.wav' to the trash?|Move to Trash|Enter"));
        QCOMPARE(entries(data_->path() + "/Trash/files"), QStringList{"b.wav"});
    }

    void undoPutsBackMoveAndRename() {
        QTemporaryDir dir, elsewhere;
        open(waveFolder(dir, {"a.wav", "b.wav"}));
        saveAnswer = elsewhere.filePath("a.wav");
        run("mnuMove");
        QCOMPARE(entries(dir.path()), QStringList{"b.wav"});
        run("mnuUndo");
        QCOMPARE(entries(dir.path()), QStringList({"a.wav", "b.wav"}));
        QCOMPARE(entries(elsewhere.path()), QStringList());

        inputAnswer = "z.wav";
        run("mnuRename");
        QCOMPARE(entries(dir.path()), QStringList({"b.wav", "z.wav"}));
        run("mnuUndo");
        QCOMPARE(entries(dir.path()), QStringList({"a.wav", "b.wav"}));
        QCOMPARE(current(), dir.filePath("a.wav"));
        QVERIFY(messages_->texts.isEmpty());
    }

    void copyFilenamePutsThePathOnTheClipboard() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText("before");
        run("mnuCopy"); // no current file: unchanged
        QCOMPARE(clipboard->text(), QString("before"));
        QTemporaryDir dir;
        open(waveFolder(dir, {"a b.wav"}));
        run("mnuCopy");
        QCOMPARE(clipboard->text(), dir.filePath("a b.wav"));
    }
};

QTEST_MAIN(TestFileOpsWindow)
#include "tst_fileops_window.moc"
