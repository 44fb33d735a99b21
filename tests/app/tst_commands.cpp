// The commands of the main window: which ones follow the list, the keyboard map with and
// without the focus in the folder box, always on top, and the standard error report.
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QToolBar>
#include <QtTest>

#include "app/errhandler.h"
#include "app/eventhook.h"
#include "app/imagebutton.h"
#include "app/lazydialog.h"
#include "apptesting.h"
#include "platform/mci/mci.h"

using namespace zarvi;
using namespace zarvi::testing;
using zarvi::testing::FreshSettings;
using zarvi::testing::Messages;

namespace {
QWidget* toolbar1Button(const Form1& w, const QString& key) {
    return zarvi::testing::named(w).Toolbar1->widgetForAction(zarvi::testing::action(w, key));
}
bool enabled(QObject* o) {
    if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
    return static_cast<QWidget*>(o)->isEnabled();
}
} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        fresh_ = std::make_unique<FreshSettings>();
        messages_ = std::make_unique<Messages>();
    }
    void cleanup() {
        messages_.reset();
        fresh_.reset();
    }
    void abilitaSwitchesTheFileCommandsOnly();
    void onlyRegisteredCommandsRun();
    void dialogsAreBuiltWhenFirstWanted();
    void keyboardMap_data();
    void keyboardMap();
    void playModes_data();
    void playModes();
    void keysQueuedBehindTheEndOfAPlay_data();
    void keysQueuedBehindTheEndOfAPlay();
    void dropOpensTheFirstPath();
    void alwaysOnTop();
    void screenReadersHearEveryControl();
    void errorReport_data();
    void errorReport();

private:
    std::unique_ptr<FreshSettings> fresh_;
    std::unique_ptr<Messages> messages_;
};

void TestCommands::abilitaSwitchesTheFileCommandsOnly() {
    Form1 w{QString()};
    w.show();
    // The commands that need a file, and those that never depend on one.
    QList<QObject*> fileCommands{named(w).cmbWav, named(w).ImgPrevious, named(w).ImgNext};
    for (const char* name : {"play", "pause", "stop", "mnuPlay", "mnuPause", "mnuStop",
                             "mnuPrevious", "mnuNext", "mnuStartList", "mnuEndList"})
        fileCommands << action(w, name);
    QList<QObject*> always;
    for (const char* name : {"open", "refresh", "uponelevel", "loop", "auto", "autoplay", "subdir",
                             "mnuNew", "mnuOpenFolder", "mnuExit"})
        always << action(w, name);
    for (QObject* o : fileCommands)
        QVERIFY2(!enabled(o), qPrintable(o->objectName())); // start
    w.Abilita(true);
    for (QObject* o : fileCommands)
        QVERIFY2(enabled(o), qPrintable(o->objectName()));
    for (QObject* o : always)
        QVERIFY2(enabled(o), qPrintable(o->objectName()));
    w.Abilita(false);
    for (QObject* o : fileCommands)
        QVERIFY2(!enabled(o), qPrintable(o->objectName()));
    for (QObject* o : always)
        QVERIFY2(enabled(o), qPrintable(o->objectName()));
    // A Send To separator is left alone.
    action(w, "mnuSt")->setText("-");
    action(w, "mnuSt")->setVisible(true);
    action(w, "mnuSt")->setEnabled(true);
    w.Abilita(false);
    QVERIFY(action(w, "mnuSt")->isEnabled());
}

void TestCommands::onlyRegisteredCommandsRun() {
    Form1 w{QString()};
    w.Abilita(true);
    QVERIFY(child<QMenu>(w, "mnuHelp")->menuAction()->isEnabled());
    // An item with a name nobody registered stays off whatever Abilita says.
    auto* late = new QAction("Late", child<QMenu>(w, "mnuHelp"));
    late->setObjectName("mnuLateTest");
    child<QMenu>(w, "mnuHelp")->addAction(late);
    w.commands().adopt(late);
    QVERIFY(!late->isEnabled());

    // A feature hooks in: a command that needs a file follows Abilita from then on.
    int deleted = 0, shown = 0;
    w.commands().registerCommand("mnuDelete", [&deleted] { ++deleted; });
    w.commands().registerCommand("mnuLateTest", [&shown] { ++shown; });
    QVERIFY(action(w, "mnuDelete")->isEnabled());
    QVERIFY(late->isEnabled());
    action(w, "mnuDelete")->trigger();
    QCOMPARE(deleted, 1);
    w.Abilita(false);
    QVERIFY(!action(w, "mnuDelete")->isEnabled());
    QVERIFY(late->isEnabled());
    late->trigger();
    QCOMPARE(shown, 1);
    // The Delete key runs the registered command while it is on.
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(named(w).Picture2, Qt::Key_Delete);
    QCOMPARE(deleted, 1);
    w.Abilita(true);
    named(w).cmbWav->setFocus(); // in the folder box the key would edit the text
    QTest::keyClick(named(w).Picture2, Qt::Key_Delete);
    QCOMPARE(deleted, 2);
}

void TestCommands::dialogsAreBuiltWhenFirstWanted() {
    Form1 w{QString()};
    int builds = 0;
    auto* about = new LazyDialog<QDialog>(&w, [&builds](QWidget* parent) {
        ++builds;
        return new QDialog(parent);
    });
    w.commands().registerCommand("mnuAbout", [about] { about->get()->show(); });
    QVERIFY(!about->built());
    action(w, "mnuAbout")->trigger();
    action(w, "mnuAbout")->trigger();
    QCOMPARE(builds, 1);
    QVERIFY(about->get()->isVisible());
    QCOMPARE(about->get()->parentWidget(), &w);
}

void TestCommands::keyboardMap_data() {
    QTest::addColumn<QString>("focus"); // "panel", "folder box" or "file box"
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("indexAfter");      // CurrentIndex, starting at 2 of 0..9
    QTest::addColumn<bool>("reachesControl"); // the key reaches the control with the focus
    const int shift = int(Qt::ShiftModifier), ctrl = int(Qt::ControlModifier);
    QTest::newRow("Space: next") << "panel" << int(Qt::Key_Space) << 0 << 3 << false;
    QTest::newRow("Shift+Space: previous") << "panel" << int(Qt::Key_Space) << shift << 1 << false;
    QTest::newRow("Ctrl+Space: next") << "panel" << int(Qt::Key_Space) << ctrl << 3 << false;
    QTest::newRow("Home: start of list") << "panel" << int(Qt::Key_Home) << 0 << 0 << false;
    QTest::newRow("End: end of list") << "panel" << int(Qt::Key_End) << 0 << 9 << false;
    QTest::newRow("digit 3 jumps three") << "panel" << int(Qt::Key_3) << 0 << 5 << false;
    QTest::newRow("digit 0 does nothing") << "panel" << int(Qt::Key_0) << 0 << 2 << true;
    QTest::newRow("file box: Space moves, opens no list")
        << "file box" << int(Qt::Key_Space) << 0 << 3 << false;
    QTest::newRow("file box: Home moves once")
        << "file box" << int(Qt::Key_Home) << 0 << 0 << false;
    QTest::newRow("file box: End moves once") << "file box" << int(Qt::Key_End) << 0 << 9 << false;
    QTest::newRow("folder box: Space types")
        << "folder box" << int(Qt::Key_Space) << 0 << 2 << true;
    QTest::newRow("folder box: Home edits") << "folder box" << int(Qt::Key_Home) << 0 << 2 << true;
    QTest::newRow("folder box: End edits") << "folder box" << int(Qt::Key_End) << 0 << 2 << true;
    QTest::newRow("folder box: digits type") << "folder box" << int(Qt::Key_3) << 0 << 2 << true;
}

void TestCommands::keyboardMap() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, indexAfter);
    QFETCH(bool, reachesControl);
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 10; ++i) {
        files << dir.path() + QString("/%1.wav").arg(i);
        QFile f(files.last());
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    Form1 w{QString()};
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    press(w, "autoplay", false);
    press(w, "subdir", false);
    w.GetExtensions();
    listFolder(w, dir.path());
    QCOMPARE(w.context()->FileList().toStringList(), files);
    w.context()->setCurrentIndex(2);
    const Named n = named(w);
    QWidget* target = focus == "folder box" ? static_cast<QWidget*>(n.cmbFolder->lineEdit())
                      : focus == "file box" ? static_cast<QWidget*>(n.cmbWav)
                                            : n.Picture2;
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    // The control sees a key after the window's map, unless the map took it.
    int reached = 0;
    onEvent(target, [&reached, key](QEvent* e) {
        reached += e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == key;
        return false;
    });
    const QString textBefore = n.cmbFolder->currentText();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.context()->CurrentIndex(), indexAfter);
    QCOMPARE(reached > 0, reachesControl);
    QVERIFY(!n.cmbWav->view()->isVisible());
    if (focus == "folder box")
        QVERIFY(n.cmbFolder->currentText() != textBefore || key == Qt::Key_Home ||
                key == Qt::Key_End);
}

void TestCommands::playModes_data() {
    QTest::addColumn<bool>("loopBefore");
    QTest::addColumn<bool>("autoBefore");
    QTest::addColumn<QString>("command"); // the menu item clicked
    QTest::addColumn<bool>("loopAfter");
    QTest::addColumn<bool>("autoAfter");
    QTest::newRow("loop on clears auto advance") << false << true << "mnuLoopMode" << true << false;
    QTest::newRow("auto advance on clears loop")
        << true << false << "mnuAutoAdvance" << false << true;
    QTest::newRow("loop off") << true << false << "mnuLoopMode" << false << false;
    QTest::newRow("auto advance off") << false << true << "mnuAutoAdvance" << false << false;
    QTest::newRow("button: auto advance clears loop") << true << false << "auto" << false << true;
    QTest::newRow("button: loop clears auto advance") << false << true << "loop" << true << false;
}

void TestCommands::playModes() {
    QFETCH(bool, loopBefore);
    QFETCH(bool, autoBefore);
    QFETCH(QString, command);
    QFETCH(bool, loopAfter);
    QFETCH(bool, autoAfter);
    Form1 w{QString()};
    if (loopBefore) w.LoopMode();
    if (autoBefore) w.AutoAdvance();
    QCOMPARE(w.context()->loopMode(), loopBefore);
    QCOMPARE(w.context()->autoAdvance(), autoBefore);
    QSignalSpy loopChanges(w.context(), &BrowsingContext::loopModeChanged);
    // A toolbar button is toggled by the click itself before it reports it.
    QAction* clicked = action(w, command);
    if (!clicked->menu() && clicked->parent() == named(w).Toolbar1) clicked->toggle();
    clicked->trigger();
    // The menu marks, the toolbar buttons and the context say the same.
    QCOMPARE(action(w, "mnuLoopMode")->isChecked(), loopAfter);
    QCOMPARE(pressed(w, "loop"), loopAfter);
    QCOMPARE(w.context()->loopMode(), loopAfter);
    QCOMPARE(action(w, "mnuAutoAdvance")->isChecked(), autoAfter);
    QCOMPARE(pressed(w, "auto"), autoAfter);
    QCOMPARE(w.context()->autoAdvance(), autoAfter);
    QCOMPARE(loopChanges.size(), loopBefore != loopAfter ? 1 : 0);
}

void TestCommands::keysQueuedBehindTheEndOfAPlay_data() {
    QTest::addColumn<int>("key"); // 0: none
    QTest::addColumn<int>("indexAfter");
    QTest::newRow("no key: auto advance moves on") << 0 << 1;
    QTest::newRow("Esc: the list stops") << int(Qt::Key_Escape) << 0;
    QTest::newRow("Space: one move, not two") << int(Qt::Key_Space) << 1;
    QTest::newRow("End: the end, no further") << int(Qt::Key_End) << 2;
}

void TestCommands::keysQueuedBehindTheEndOfAPlay() {
    QFETCH(int, key);
    QFETCH(int, indexAfter);
    QTemporaryDir dir;
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    Form1 w{QString()};
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    press(w, "subdir", false);
    w.GetExtensions();
    w.AutoAdvance();
    QVERIFY(w.context()->autoAdvance());
    listFolder(w, dir.path());
    w.Suona();
    QCOMPARE(w.context()->CurrentIndex(), 0);
    named(w).Picture2->setFocus();
    QTRY_VERIFY(named(w).Picture2->hasFocus());
    // The key was given just as the file ended: it waits in the queue behind the notice.
    QCoreApplication::postEvent(&w, new mci::NotifyEvent(mci::kNotifySuccessful, 0));
    if (key)
        QCoreApplication::postEvent(named(w).Picture2,
                                    new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier,
                                                  key == Qt::Key_Space ? " " : QString()));
    QTest::qWait(100);
    QCOMPARE(w.context()->CurrentIndex(), indexAfter);
}

void TestCommands::dropOpensTheFirstPath() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("one"));
    QVERIFY(QDir(dir.path()).mkpath("two"));
    const QStringList dropped{dir.path() + "/two/b.wav", dir.path() + "/one/a.wav",
                              dir.path() + "/one/c.wav"};
    for (const QString& path : dropped) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Without a drag in progress the toolkit delivers no drop, so the handler is called as
    // the toolkit would call it.
    struct DropTarget : Form1 {
        DropTarget() : Form1(QString()) {}
        using Form1::dropEvent;
    } w;
    w.show();
    press(w, "autoplay", false);
    w.Inizializzazione();
    press(w, "subdir", false);
    QVERIFY(w.acceptDrops());
    auto drop = [&w](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDropEvent ev(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        w.dropEvent(&ev);
    };
    QList<QUrl> urls;
    for (const QString& path : dropped)
        urls << QUrl::fromLocalFile(path);
    drop(urls);
    QCOMPARE(w.context()->CurrentFolder(), dir.path() + "/two");
    QCOMPARE(w.context()->CurrentFile(), dropped.first());
    drop({QUrl::fromLocalFile(dir.path() + "/one")});
    QCOMPARE(w.context()->CurrentFolder(), dir.path() + "/one");
    QCOMPARE(w.context()->CurrentFile(), dir.path() + "/one/a.wav");
}

// What a screen reader gets through Qt's accessibility interfaces (the AT-SPI bridge reads
// the same ones): a name for every control, and the check buttons' state.
void TestCommands::screenReadersHearEveryControl() {
    Form1 w{QString()};
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const auto name = [](QWidget* widget) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        return iface ? iface->text(QAccessible::Name) : QString("(no interface)");
    };
    int buttons = 0;
    const auto n = zarvi::testing::named(w);
    for (QToolBar* bar : {n.Toolbar1, n.Toolbar2})
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) continue;
            QWidget* button = bar->widgetForAction(a);
            QVERIFY(button);
            // The tool tip may add a key: "File Information (Ctrl+I)".
            QVERIFY(!name(button).isEmpty());
            QVERIFY2(a->toolTip().startsWith(name(button)), qPrintable(a->toolTip()));
            ++buttons;
        }
    QCOMPARE(buttons, 17);
    QCOMPARE(name(toolbar1Button(w, "loop")), QString("Loop Mode"));
    QCOMPARE(name(toolbar1Button(w, "details")), QString("File Information"));
    QCOMPARE(name(n.SliderTime), QString("Tracker"));
    QCOMPARE(name(n.Slider1), QString("Files slider"));
    QCOMPARE(name(n.ImgPrevious), QString("Previous"));
    QCOMPARE(name(n.ImgNext), QString("Next"));

    QAccessibleInterface* loop = QAccessible::queryAccessibleInterface(toolbar1Button(w, "loop"));
    QVERIFY(loop->state().checkable);
    zarvi::testing::press(w, "loop", true);
    QVERIFY(loop->state().checked);
    zarvi::testing::press(w, "loop", false);
    QVERIFY(!loop->state().checked);
    QVERIFY(!QAccessible::queryAccessibleInterface(toolbar1Button(w, "open"))->state().checkable);
}

void TestCommands::alwaysOnTop() {
    Form1 w{QString()};
    w.show();
    const QPoint where = w.pos();
    named(w).mnuAlwaysOnTop->trigger();
    QVERIFY(named(w).mnuAlwaysOnTop->isChecked());
    QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(w.isVisible());
    QCOMPARE(w.pos(), where);
    named(w).mnuAlwaysOnTop->trigger();
    QVERIFY(!named(w).mnuAlwaysOnTop->isChecked());
    QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
    w.close();
    QCOMPARE(settings::read("Options", "AlwaysOnTop"), QString("0"));
}

void TestCommands::errorReport_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<qlonglong>("number");
    QTest::addColumn<QString>("middle");
    QTest::newRow("plain") << "Path not found" << 76LL << "Path not found (76)";
    QTest::newRow("empty description") << "" << 5LL << " (5)";
    QTest::newRow("negative number") << "Bad" << -2147LL << "Bad (-2147)";
}

void TestCommands::errorReport() {
    QFETCH(QString, description);
    QFETCH(qlonglong, number);
    QFETCH(QString, middle);
    Messages messages;
    ErrHandler(nullptr, Failure(description, number));
    QCOMPARE(messages.texts.size(), 1);
    QCOMPARE(messages.icons.first(), QMessageBox::Critical);
    QCOMPARE(messages.texts.first(), "An error has occurred:\r\n\r\n" + middle +
                                         "\r\n\r\nPlease report bugs to: " + kReportAddress);
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
