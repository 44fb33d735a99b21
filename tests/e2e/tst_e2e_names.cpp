// File names that hold what a Linux name may hold (quotes, a backslash, a line break, a leading
// dash, bytes that are not UTF-8), in a folder whose name ends in a quote, through the real
// window and engine: each plays, shows readably, is sent to a program, copied, renamed,
// trashed and put back.
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "fileops/prompts.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"
#include "platform/shell/local_name.h"
#include "tests/app/apptesting.h"
#include "tests/e2e/media_fixtures.h"
#include "tests/support/fake_desktop.h"
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

using namespace zarvi;
using namespace zarvi::e2e;
using namespace zarvi::testing;
using zarvi::shell::decodeLocalName;
using zarvi::shell::encodeLocalName;
using zarvi::shell::readableLine;

namespace {

// A folder's entries as the bytes the file system holds, sorted.
QList<QByteArray> entriesOf(const QByteArray& folder) {
    QList<QByteArray> names;
    if (DIR* d = ::opendir(folder.constData())) {
        while (const dirent* e = ::readdir(d))
            if (qstrcmp(e->d_name, ".") && qstrcmp(e->d_name, "..")) names << e->d_name;
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

QByteArray readBytes(const QByteArray& path) {
    QFile f;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return {};
    return f.readAll();
}

// The name with `insert` put before its extension.
QString withBeforeExtension(const QString& name, const QString& insert) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return name.left(dot) + insert + name.mid(dot);
}

} // namespace

class TstE2eNames : public QObject {
    Q_OBJECT
    FakeDesktop desktop_; // before the first GIO call: a program of its own to send files to
    QTemporaryDir media_;
    std::optional<QString> saveAnswer, inputAnswer;
    QStringList asked;
    QString detailsTitle, detailsText;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(media_.isValid());
        desktop_.addRecorder("editor");
        QVERIFY(writeTone(media_.filePath("440.wav"), 440, 1000));
        QVERIFY(writeTone(media_.filePath("660.wav"), 660, 1000));
        fileops::Prompts p;
        p.saveTarget = [this](QWidget*, const QString&, const QString&, const QString&) {
            return saveAnswer;
        };
        p.inputText = [this](QWidget*, const QString&, const QString& prompt, const QString& text) {
            asked << prompt + "|" + text;
            return inputAnswer;
        };
        p.confirm = [this](QWidget*, const QString& question, const QString&, bool) {
            asked << question;
            return true;
        };
        p.information = [this](QWidget*, const QString& title, const QString& text) {
            detailsTitle = title;
            detailsText = text;
        };
        fileops::setPrompts(p);
    }

    void cleanupTestCase() { fileops::setPrompts({}); }

    void anyName_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("heardHz"); // the tone the capture must hold; 0: not listened to
        QTest::newRow("a quote") << QByteArray("12\" mix.wav") << 440;
        QTest::newRow("two quotes") << QByteArray("Say \"Hi\".wav") << 0;
        QTest::newRow("quotes and keywords")
            << QByteArray("a\" type sequencer alias x \".wav") << 0;
        QTest::newRow("backslash") << QByteArray("back\\slash \\\".wav") << 0;
        QTest::newRow("line break") << QByteArray("one\ntwo.wav") << 0;
        QTest::newRow("leading dash") << QByteArray("-rf --help.wav") << 0;
        QTest::newRow("Latin-1 bytes") << QByteArray("caf\xe9 \xab\"x\"\xbb.wav") << 660;
    }

    void anyName() {
        QFETCH(QByteArray, name);
        QFETCH(int, heardHz);
        FreshSettings fresh;
        QTemporaryDir data, root, copies;
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        settings::write("Options", "Auto", "0"); // stay on the file
        settings::write("Options", "AutoPlay", "1");
        settings::write("Options", "SubDir", "0");
        Messages messages;
        asked.clear();
        detailsTitle.clear();

        FakeDesktop::writeEntry(data.path() + "/Zarvi/sendto", "Editor.desktop",
                                FakeDesktop::application("Editor", "editor %f"));
        const QString folder = root.filePath("it's \"here\"");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray folderBytes = encodeLocalName(folder);
        const QByteArray fileBytes = folderBytes + '/' + name;
        const QString tone = heardHz == 660 ? "660.wav" : "440.wav";
        QVERIFY(QFile::copy(media_.filePath(tone), folder + "/plain"));
        QCOMPARE(::rename(encodeLocalName(folder + "/plain").constData(), fileBytes.constData()),
                 0);
        const QByteArray sound = readBytes(fileBytes);
        const QString path = decodeLocalName(fileBytes);
        // As one line: a kept byte reads as its Latin-1 letter, a line break as its symbol.
        const QString shown = readableLine(decodeLocalName(name));

        Capture capture(root.filePath("capture.raw"));
        QVERIFY(capture.ok());
        auto w = std::make_unique<Form1>(QString());
        w->show();
        w->Inizializzazione();
        // The folder as a hand-over gives it: its closing quote is part of its name.
        w->NewFileOrFolder(folder);
        QCOMPARE(w->context()->CurrentFile(), path);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join("; ")));
        QCOMPARE(named(*w).lblFormat->text(), QStringLiteral("44100Hz 16bit Mono"));
        QCOMPARE(named(*w).lblNum->text(), QStringLiteral("1/1"));
        QCOMPARE(named(*w).cmbWav->currentText(), shown);
        // It plays: the position moves on (a busy machine may see it already at the end).
        QTRY_VERIFY_WITH_TIMEOUT(playedMs() > 0, 10000);
        if (heardHz) {
            QTRY_VERIFY_WITH_TIMEOUT(capture.heardMs() >= 800, 10000);
            const QVector<ToneRun> runs = capture.runs();
            const bool heard = std::any_of(runs.begin(), runs.end(), [&](const ToneRun& r) {
                return r.milliseconds >= 500 && std::abs(r.hz - heardHz) <= heardHz / 12;
            });
            QVERIFY2(heard, qPrintable(describe(runs)));
        }

        w->commands().trigger("details");
        QCOMPARE(detailsTitle, shown + " - Details");
        const QStringList lines = detailsText.split("\r\n");
        QCOMPARE(lines.value(0), "Filename:\t\t" + shown);
        QCOMPARE(lines.value(1), "Location:\t\t" + folder);
        QVERIFY2(lines.contains("Mci device:\twaveaudio"), qPrintable(detailsText));

        // Sent to a program as one argument, byte for byte.
        QMenu* sendTo = w->findChild<QMenu*>("mnuS");
        Q_EMIT sendTo->aboutToShow();
        QAction* editor = nullptr;
        for (QAction* a : sendTo->actions())
            if (a->text() == "Editor") editor = a;
        QVERIFY(editor);
        desktop_.forget("editor");
        editor->trigger();
        QCOMPARE(desktop_.argumentsOf("editor"), QList<QByteArray>{fileBytes});

        saveAnswer = copies.path() + '/' + decodeLocalName(name);
        w->commands().trigger("mnuCopyFile");
        QCOMPARE(readBytes(encodeLocalName(copies.path()) + '/' + name), sound);
        ::unlink((encodeLocalName(copies.path()) + '/' + name).constData()); // not UTF-8: by hand

        w->commands().trigger("mnuDelete");
        QCOMPARE(asked.value(0), "Move '" + shown + "' to the trash?");
        QCOMPARE(entriesOf(folderBytes), QList<QByteArray>{});
        const QByteArray trash = encodeLocalName(data.path()) + "/Trash";
        QCOMPARE(entriesOf(trash + "/files"), QList<QByteArray>{name});
        w->commands().trigger("mnuUndo");
        QCOMPARE(entriesOf(folderBytes), QList<QByteArray>{name});
        QCOMPARE(readBytes(fileBytes), sound);
        QCOMPARE(entriesOf(trash + "/info"), QList<QByteArray>{});
        QCOMPARE(w->context()->CurrentFile(), path);

        // The name as shown, confirmed unchanged, keeps its bytes; a new one is taken as typed.
        inputAnswer = shown;
        w->commands().trigger("mnuRename");
        QCOMPARE(asked.value(1), "Rename '" + shown + "' to:|" + shown);
        QCOMPARE(entriesOf(folderBytes), QList<QByteArray>{name});
        const QString renamed = withBeforeExtension(shown, " (2)");
        inputAnswer = renamed;
        w->commands().trigger("mnuRename");
        const QByteArray renamedBytes = encodeLocalName(renamed);
        QCOMPARE(entriesOf(folderBytes), QList<QByteArray>{renamedBytes});
        QCOMPARE(w->context()->CurrentFile(), decodeLocalName(folderBytes + '/' + renamedBytes));

        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join("; ")));
        w.reset();
    }
};

QTEST_MAIN(TstE2eNames)
#include "tst_e2e_names.moc"
