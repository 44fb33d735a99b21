// The Tools menu through the main window, on a desktop of the test's own: the Send To items from
// both launcher folders, the file reaching a launcher as one argument, the failure box, the
// caption of the associated program, the folder commands and the volume control's modifiers.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "app/features.h"
#include "apptesting.h"
#include "platform/settings/settings.h"
#include "tests/support/fake_desktop.h"

using namespace zarvi;
using zarvi::testing::FakeDesktop;
using zarvi::testing::Messages;
using zarvi::testing::PrivateBus;

namespace {

QStringList shownItems(QMenu* menu) {
    QStringList items;
    for (QAction* a : menu->actions()) {
        if (!a->isVisible()) continue;
        items << (a->isSeparator() ? QString("---") : a->text());
    }
    return items;
}

QAction* itemNamed(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

} // namespace

class TstTools : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeDesktop> desktop_;
    std::unique_ptr<PrivateBus> bus_;
    QString folder_;
    QString media_;

    QMenu* menu(Form1& w, const char* name) { return w.findChild<QMenu*>(name); }
    QAction* action(Form1& w, const char* name) { return w.findChild<QAction*>(name); }
    // Lists the folder, whose file's name holds double quotes and a letter beyond ASCII; what
    // the tools do with the file is what these tests look at.
    void open(Form1& w, Messages& messages) {
        zarvi::testing::startWindow(w);
        w.NewFileOrFolder(folder_);
        QCOMPARE(w.context()->CurrentFile(), media_);
        messages.texts.clear();
    }

private Q_SLOTS:
    void initTestCase() {
        desktop_ = std::make_unique<FakeDesktop>();
        bus_ = std::make_unique<PrivateBus>();
        QVERIFY(bus_->isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(desktop_->path("run")));
        QDir().mkpath(desktop_->path("run"));
        folder_ = desktop_->path("my music");
        QDir().mkpath(folder_);
        media_ = folder_ + "/01 caf\u00e9 \"live\".wav";
        QProcess::execute("sox", {"-n", "-r", "8000", "-c", "1", media_, "trim", "0", "0.2"});
        QVERIFY(QFile::exists(media_));
        for (const char* name : {"editor", "burner", "mailer", "archiver", "beamer", "player"})
            desktop_->addRecorder(name);
        const QString own = desktop_->dataHome() + "/Zarvi/sendto";
        const QString user = desktop_->dataHome() + "/Thunar/sendto";
        FakeDesktop::writeEntry(own, "Editor.desktop",
                                FakeDesktop::application("Editor", "editor %f"));
        FakeDesktop::writeEntry(own, "Burner.desktop",
                                FakeDesktop::application("Burner", "burner"));
        FakeDesktop::writeEntry(user, "Mail.desktop",
                                FakeDesktop::application("Mail", "mailer %U"));
        FakeDesktop::writeEntry(user, "Archive.desktop",
                                FakeDesktop::application("Archive", "archiver %F"));
        FakeDesktop::writeEntry(user, "Broken.desktop",
                                "[Desktop Entry]\nType=Link\nName=Broken\nURL=file:///\n");
        desktop_->addApplication("player.desktop", "Player", "player %f", "audio/x-wav;");
        desktop_->setDefaults({"audio/x-wav=player.desktop"});
        zarvi::settings::write("Options", "AutoPlay", "0");
        zarvi::settings::write("Options", "Startup", "0");
    }
    void cleanupTestCase() {
        bus_.reset();
        desktop_.reset();
    }

    void sendToBuildsBothGroupsOnceAFolderIsListed();
    void sendToPassesTheFileAsOneArgumentAndReportsFailures();
    void openWithCaptionFollowsTheCurrentFile();
    void folderCommandsAndFind();
    void volumeControlAsksCtrlBeforeShift_data();
    void volumeControlAsksCtrlBeforeShift();
};

void TstTools::sendToBuildsBothGroupsOnceAFolderIsListed() {
    Messages messages;
    Form1 w{QString()};
    zarvi::testing::startWindow(w);
    QMenu* sendTo = menu(w, "mnuS");
    // Nothing listed: nothing is built, only the folder item shows.
    Q_EMIT sendTo->aboutToShow();
    QCOMPARE(shownItems(sendTo), QStringList{"&Show Zarvi \"Send to\" folder..."});
    w.NewFileOrFolder(folder_);
    messages.texts.clear();
    Q_EMIT menu(w, "mnuTools")->aboutToShow();
    const QStringList expected{"Burner", "Editor", "---", "Archive",
                               "Broken", "Mail",   "---", "&Show Zarvi \"Send to\" folder..."};
    QCOMPARE(shownItems(sendTo), expected);
    QCOMPARE(w.context()->SendToList().size(), 6);
    // Built once: a launcher added now shows at the next start.
    FakeDesktop::writeEntry(desktop_->dataHome() + "/Thunar/sendto", "Zed.desktop",
                            FakeDesktop::application("Zed", "editor %f"));
    Q_EMIT sendTo->aboutToShow();
    QCOMPARE(shownItems(sendTo), expected);
    QFile::remove(desktop_->dataHome() + "/Thunar/sendto/Zed.desktop");
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));
}

void TstTools::sendToPassesTheFileAsOneArgumentAndReportsFailures() {
    Messages messages;
    Form1 w{QString()};
    open(w, messages);
    QMenu* sendTo = menu(w, "mnuS");
    Q_EMIT sendTo->aboutToShow();
    const QByteArray file = QFile::encodeName(media_);
    desktop_->forget("editor");
    itemNamed(sendTo, "Editor")->trigger();
    QCOMPARE(desktop_->argumentsOf("editor"), QList<QByteArray>{file});
    desktop_->forget("burner"); // no field code: the file is appended
    itemNamed(sendTo, "Burner")->trigger();
    QCOMPARE(desktop_->argumentsOf("burner"), QList<QByteArray>{file});
    desktop_->forget("archiver");
    itemNamed(sendTo, "Archive")->trigger();
    QCOMPARE(desktop_->argumentsOf("archiver"), QList<QByteArray>{file});
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));

    itemNamed(sendTo, "Broken")->trigger();
    QCOMPARE(messages.texts, QStringList{"Send to Broken operation failed."});
}

void TstTools::openWithCaptionFollowsTheCurrentFile() {
    Messages messages;
    Form1 w{QString()};
    zarvi::testing::startWindow(w);
    QAction* shellOpen = action(w, "mnuShellOpen");
    Q_EMIT menu(w, "mnuTools")->aboutToShow();
    QCOMPARE(shellOpen->text(), QString("&Open with"));
    QVERIFY(!shellOpen->isEnabled());
    // With no current file "Open with..." does nothing and shows nothing.
    QVERIFY(!OpenWithDialog(QString(), &w));
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));

    w.NewFileOrFolder(folder_);
    Q_EMIT menu(w, "mnuTools")->aboutToShow();
    QCOMPARE(shellOpen->text(), QString("&Open with player"));
    QVERIFY(shellOpen->isEnabled());
    desktop_->forget("player");
    shellOpen->trigger();
    QCOMPARE(desktop_->argumentsOf("player"), QList<QByteArray>{QFile::encodeName(media_)});
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));

    // The default application's program is a script whose interpreter is not there: said so.
    QFile script(desktop_->path("bin/player"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/nonexistent/interpreter\n");
    script.close();
    shellOpen->trigger();
    desktop_->addRecorder("player");
    QCOMPARE(messages.texts, QStringList{"Cannot open " + media_ + "."});
}

void TstTools::folderCommandsAndFind() {
    Messages messages;
    QProcess stub;
    QFile::remove(desktop_->path("stub.log"));
    stub.start(qEnvironmentVariable("ZARVI_BUILD_DIR") + "/tests/stub_desktop_services",
               {desktop_->path("stub.log"), "filemanager"});
    auto calls = [this] {
        QFile f(desktop_->path("stub.log"));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    };
    QTRY_VERIFY_WITH_TIMEOUT(calls().contains("ready"), 5000);
    Form1 w{QString()};
    open(w, messages);
    action(w, "mnuCurrent")->trigger();
    action(w, "mnuExplore")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(calls().size(), 3, 5000);
    QCOMPARE(calls().at(1),
             "ShowFolders " + QUrl::fromLocalFile(folder_).toString(QUrl::FullyEncoded));
    QCOMPARE(calls().at(2),
             "ShowItems " + QUrl::fromLocalFile(media_).toString(QUrl::FullyEncoded));
    stub.terminate();
    stub.waitForFinished(2000);
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));

    // No search tool installed on this desktop.
    action(w, "mnuFind")->trigger();
    QCOMPARE(messages.texts, QStringList{"Cannot find files in this folder."});
}

void TstTools::volumeControlAsksCtrlBeforeShift_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::newRow("none") << int(Qt::NoModifier) << QList<QByteArray>{};
    QTest::newRow("Shift") << int(Qt::ShiftModifier) << QList<QByteArray>{"--tab=3"};
    QTest::newRow("Ctrl") << int(Qt::ControlModifier) << QList<QByteArray>{"--tab=2"};
    QTest::newRow("Ctrl and Shift")
        << int(Qt::ControlModifier | Qt::ShiftModifier) << QList<QByteArray>{"--tab=2"};
}

void TstTools::volumeControlAsksCtrlBeforeShift() {
    QFETCH(int, modifiers);
    QFETCH(QList<QByteArray>, arguments);
    Messages messages;
    Form1 w{QString()};
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QAction* mixer = action(w, "mnuMixer");
    QFile::remove(desktop_->path("bin/pavucontrol"));
    mixer->trigger();
    QCOMPARE(messages.texts.size(), 1); // none installed: a warning
    desktop_->addRecorder("pavucontrol");
    desktop_->forget("pavucontrol");
    const auto held = Qt::KeyboardModifiers(modifiers);
    if (held & Qt::ControlModifier) QTest::keyPress(&w, Qt::Key_Control, Qt::ControlModifier);
    if (held & Qt::ShiftModifier) QTest::keyPress(&w, Qt::Key_Shift, held);
    mixer->trigger();
    if (held & Qt::ShiftModifier) QTest::keyRelease(&w, Qt::Key_Shift, held & ~Qt::ShiftModifier);
    if (held & Qt::ControlModifier) QTest::keyRelease(&w, Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(desktop_->argumentsOf("pavucontrol"), arguments);
    QCOMPARE(messages.texts.size(), 1);
}

QTEST_MAIN(TstTools)
#include "tst_tools.moc"
