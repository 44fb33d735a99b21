// The commands of the main window: which ones follow the list, the keyboard map with and
// without the focus in the folder box, always on top, and the standard error report.
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QToolBar>
#include <QtTest>

#include "app/errhandler.h"
#include "app/form1.h"
#include "app/imagebutton.h"
#include "apptesting.h"

using namespace zarvi;
using zarvi::testing::FreshSettings;
using zarvi::testing::Messages;

namespace {
QWidget* toolbar1Button(const Form1& w, const QString& key) {
    return w.Toolbar1->widgetForAction(w.toolbarButton(key));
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
    void keyboardMap_data();
    void keyboardMap();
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
    const QList<QObject*> fileCommands{w.cmbWav,
                                       w.transportButton("play"),
                                       w.transportButton("pause"),
                                       w.transportButton("stop"),
                                       w.ImgPrevious,
                                       w.ImgNext,
                                       w.mnuPlay,
                                       w.mnuPause,
                                       w.mnuStop,
                                       w.mnuPrevious,
                                       w.mnuNext,
                                       w.mnuStartList,
                                       w.mnuEndList};
    const QList<QObject*> always{w.toolbarButton("open"),
                                 w.toolbarButton("refresh"),
                                 w.toolbarButton("uponelevel"),
                                 w.toolbarButton("loop"),
                                 w.toolbarButton("auto"),
                                 w.toolbarButton("autoplay"),
                                 w.toolbarButton("subdir"),
                                 w.mnuNew,
                                 w.mnuOpenFolder,
                                 w.mnuExit};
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
    w.mnuSt.first()->setText("-");
    w.mnuSt.first()->setVisible(true);
    w.mnuSt.first()->setEnabled(true);
    w.Abilita(false);
    QVERIFY(w.mnuSt.first()->isEnabled());
}

void TestCommands::keyboardMap_data() {
    QTest::addColumn<bool>("inFolderBox");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("indexAfter"); // CurrentIndex, starting at 2 of 0..9
    QTest::newRow("Space: next") << false << int(Qt::Key_Space) << 0 << 3;
    QTest::newRow("Shift+Space: previous")
        << false << int(Qt::Key_Space) << int(Qt::ShiftModifier) << 1;
    QTest::newRow("Ctrl+Space: next")
        << false << int(Qt::Key_Space) << int(Qt::ControlModifier) << 3;
    QTest::newRow("Home: start of list") << false << int(Qt::Key_Home) << 0 << 0;
    QTest::newRow("End: end of list") << false << int(Qt::Key_End) << 0 << 9;
    QTest::newRow("digit 3 jumps three") << false << int(Qt::Key_3) << 0 << 5;
    QTest::newRow("digit 0 does nothing") << false << int(Qt::Key_0) << 0 << 2;
    QTest::newRow("folder box: Space types") << true << int(Qt::Key_Space) << 0 << 2;
    QTest::newRow("folder box: Home edits") << true << int(Qt::Key_Home) << 0 << 2;
    QTest::newRow("folder box: End edits") << true << int(Qt::Key_End) << 0 << 2;
    QTest::newRow("folder box: digits type") << true << int(Qt::Key_3) << 0 << 2;
}

void TestCommands::keyboardMap() {
    QFETCH(bool, inFolderBox);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, indexAfter);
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
    w.setPressed("autoplay", false);
    w.setPressed("subdir", false);
    w.GetExtensions();
    w.CurrentFolder = dir.path();
    w.Lista();
    QCOMPARE(w.FileList, files);
    w.CurrentIndex = 2;
    QWidget* target = inFolderBox ? static_cast<QWidget*>(w.cmbFolder->lineEdit()) : w.Picture2;
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    const QString textBefore = w.cmbFolder->currentText();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.CurrentIndex, indexAfter);
    if (inFolderBox)
        QVERIFY(w.cmbFolder->currentText() != textBefore || key == Qt::Key_Home ||
                key == Qt::Key_End);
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
    w.setPressed("autoplay", false);
    w.Inizializzazione();
    w.setPressed("subdir", false);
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
    QCOMPARE(w.CurrentFolder, dir.path() + "/two");
    QCOMPARE(w.CurrentFile, dropped.first());
    drop({QUrl::fromLocalFile(dir.path() + "/one")});
    QCOMPARE(w.CurrentFolder, dir.path() + "/one");
    QCOMPARE(w.CurrentFile, dir.path() + "/one/a.wav");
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
    for (QToolBar* bar : {w.Toolbar1, w.Toolbar2})
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) continue;
            QWidget* button = bar->widgetForAction(a);
            QVERIFY(button);
            QCOMPARE(name(button), a->toolTip());
            ++buttons;
        }
    QCOMPARE(buttons, 17);
    QCOMPARE(name(toolbar1Button(w, "loop")), QString("Loop Mode"));
    QCOMPARE(name(toolbar1Button(w, "details")), QString("File Information"));
    QCOMPARE(name(w.SliderTime), QString("Tracker"));
    QCOMPARE(name(w.Slider1), QString("Files slider"));
    QCOMPARE(name(w.ImgPrevious), QString("Previous"));
    QCOMPARE(name(w.ImgNext), QString("Next"));

    QAccessibleInterface* loop = QAccessible::queryAccessibleInterface(toolbar1Button(w, "loop"));
    QVERIFY(loop->state().checkable);
    w.setPressed("loop", true);
    QVERIFY(loop->state().checked);
    w.setPressed("loop", false);
    QVERIFY(!loop->state().checked);
    QVERIFY(!QAccessible::queryAccessibleInterface(toolbar1Button(w, "open"))->state().checkable);
}

void TestCommands::alwaysOnTop() {
    Form1 w{QString()};
    w.show();
    const QPoint where = w.pos();
    w.mnuAlwaysOnTop->trigger();
    QVERIFY(w.mnuAlwaysOnTop->isChecked());
    QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(w.isVisible());
    QCOMPARE(w.pos(), where);
    w.mnuAlwaysOnTop->trigger();
    QVERIFY(!w.mnuAlwaysOnTop->isChecked());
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
