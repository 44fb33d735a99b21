// The main window by the keyboard alone, read as a screen reader reads it (through Qt's
// accessibility interfaces, which the AT-SPI bridge serves): Tab and Shift+Tab reach every
// control and both toolbars, each with a name; the arrow keys move inside a toolbar; the
// details box and the sub-folder switch have keys of their own; a playing video leaves the
// keys with the main window.
#include <QAccessible>
#include <QApplication>
#include <QToolButton>
#include <QtTest>

#include "fileops/prompts.h"
#include "tests/app/apptesting.h"
#include "tests/mci/fixtures.h"

using namespace zarvi;
using namespace zarvi::testing;

namespace {

struct Stop {
    QWidget* widget;
    QString name;
    QAccessible::Role role;
};

// The name a screen reader says: the control's own, or for a combo box (whose own name is
// its text on this desktop) that of the label it is the buddy of.
Stop stopAt(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (!a) return {w, {}, QAccessible::NoRole};
    QString name = a->text(QAccessible::Name);
    if (a->role() == QAccessible::ComboBox) {
        const auto labels = a->relations(QAccessible::Label);
        name = labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
    }
    return {w, name, a->role()};
}

// The focus stops from the current one on, pressing `key` until the focus comes back.
QList<Stop> walk(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QList<Stop> stops;
    QWidget* first = QApplication::focusWidget();
    for (int i = 0; i < 60 && QApplication::focusWidget(); ++i) {
        stops << stopAt(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        if (QApplication::focusWidget() == first) break;
    }
    return stops;
}

QString describe(const QList<Stop>& stops) {
    QStringList names;
    for (const Stop& s : stops)
        names << s.widget->objectName() + "=" + s.name;
    return names.join(", ");
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void tabReachesEveryControlWithAName();
    void arrowsMoveInsideAToolbar();
    void detailsAndSubFoldersByKeys();
    void spacePressesPreviousAndNext();
    void videoLeavesTheKeysWithTheWindow();

private:
    void start(const QString& path);
    QTemporaryDir dir_;
    std::unique_ptr<FreshSettings> fresh_;
    std::unique_ptr<Messages> messages_;
    std::unique_ptr<Form1> w_;
    QStringList details_;
};

void TestKeyboard::init() {
    fresh_ = std::make_unique<FreshSettings>();
    messages_ = std::make_unique<Messages>();
    settings::write("Options", "AutoPlay", "0");
    settings::write("Options", "SubDir", "0");
    QVERIFY(QDir(dir_.path()).mkpath("sub"));
    for (const char* name : {"a.wav", "b.wav", "c.wav", "sub/d.wav"}) {
        QFile f(dir_.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(silentWave());
    }
    fileops::Prompts p;
    p.information = [this](QWidget*, const QString& title, const QString&) { details_ << title; };
    fileops::setPrompts(p);
    details_.clear();
}

void TestKeyboard::cleanup() {
    w_.reset();
    fileops::setPrompts({});
}

void TestKeyboard::start(const QString& path) {
    w_ = std::make_unique<Form1>(path);
    startWindow(*w_);
    QVERIFY(QTest::qWaitForWindowActive(w_.get()));
}

void TestKeyboard::tabReachesEveryControlWithAName() {
    start(dir_.path());
    const auto n = named(*w_);
    QCOMPARE(w_->context()->FileList().size(), 3);
    // The focus starts on the file box.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(n.cmbWav));

    const QList<Stop> forward = walk(Qt::Key_Tab);
    const QString seen = describe(forward);
    QVERIFY2(forward.size() == 8, qPrintable(seen));
    for (const Stop& s : forward)
        QVERIFY2(!s.name.isEmpty(), qPrintable(seen));
    auto find = [&](QWidget* w) {
        for (const Stop& s : forward)
            if (s.widget == w) return s;
        return Stop{nullptr, {}, QAccessible::NoRole};
    };
    auto inBar = [&](QToolBar* bar) {
        for (const Stop& s : forward)
            if (s.widget->parentWidget() == bar) return s;
        return Stop{nullptr, {}, QAccessible::NoRole};
    };
    QCOMPARE(find(n.cmbFolder).name, QString("Folder"));
    QCOMPARE(find(n.cmbWav).name, QString("File"));
    QCOMPARE(find(n.Slider1).name, QString("Files slider"));
    QCOMPARE(find(n.SliderTime).name, QString("Tracker"));
    for (auto [button, name] : {std::pair{n.ImgPrevious, "Previous"}, {n.ImgNext, "Next"}}) {
        QCOMPARE(find(button).name, QString(name));
        QCOMPARE(find(button).role, QAccessible::Button);
    }
    // Each toolbar is one stop: its first button, a button with a name.
    QCOMPARE(inBar(n.Toolbar1).name, QString("Open (hold CTRL to Open folders)"));
    QCOMPARE(inBar(n.Toolbar1).role, QAccessible::Button);
    QCOMPARE(inBar(n.Toolbar2).name, QString("Play/Restart"));
    QVERIFY(!find(n.Picture2).widget);

    // Shift+Tab goes the same way back.
    const QList<Stop> backward = walk(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(backward.size(), forward.size());
    for (int i = 1; i < forward.size(); ++i)
        QCOMPARE(backward[i].widget, forward[forward.size() - i].widget);
}

void TestKeyboard::arrowsMoveInsideAToolbar() {
    start(dir_.path());
    const auto n = named(*w_);
    QWidget* open = n.Toolbar1->widgetForAction(action(*w_, "open"));
    open->setFocus(Qt::TabFocusReason);
    QStringList names;
    const QList<Stop> stops = walk(Qt::Key_Right);
    for (const Stop& s : stops)
        names << s.name;
    QCOMPARE(stops.size(), 14);
    QVERIFY(names.contains("Include SubDirectories"));
    QVERIFY(names.contains("File Information"));
    QVERIFY(names.contains("Zarvi on the Web"));
    // Left from the first wraps to the last; Tab then comes back to where the arrows left it.
    QTest::keyClick(open, Qt::Key_Left);
    QWidget* web = n.Toolbar1->widgetForAction(action(*w_, "web"));
    QCOMPARE(QApplication::focusWidget(), web);
    n.cmbFolder->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), web);
    // Space presses the focused button: the sub-folder switch.
    QWidget* subdir = n.Toolbar1->widgetForAction(action(*w_, "subdir"));
    subdir->setFocus(Qt::TabFocusReason);
    QTest::keyClick(subdir, Qt::Key_Space);
    QVERIFY(pressed(*w_, "subdir"));
    QCOMPARE(w_->context()->FileList().size(), 4);
    // A disabled button is passed over; the toolbar keeps a stop while one is enabled.
    listFolder(*w_, dir_.filePath("sub/none"));
    QVERIFY(!n.Toolbar1->widgetForAction(action(*w_, "details"))->isEnabled());
    QVERIFY(!n.Toolbar2->widgetForAction(action(*w_, "play"))->isEnabled());
    int tabStops = 0;
    for (QAction* a : n.Toolbar1->actions())
        if (QWidget* b = n.Toolbar1->widgetForAction(a); b && b->focusPolicy() & Qt::TabFocus) {
            ++tabStops;
            QVERIFY(b->isEnabled());
        }
    QCOMPARE(tabStops, 1);
}

void TestKeyboard::detailsAndSubFoldersByKeys() {
    start(dir_.path());
    QWidget* box = named(*w_).cmbWav;
    QTest::keyClick(box, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(details_, QStringList{"a.wav - Details"});
    QVERIFY(action(*w_, "details")->toolTip().contains("Ctrl+I"));

    QAction* item = action(*w_, "mnuSubDir");
    QVERIFY(!item->isChecked());
    QTest::keyClick(box, Qt::Key_D, Qt::ControlModifier);
    QVERIFY(pressed(*w_, "subdir"));
    QVERIFY(item->isChecked());
    QCOMPARE(w_->context()->FileList().size(), 4);
    // The button moves the mark too.
    action(*w_, "subdir")->trigger();
    QVERIFY(!item->isChecked());
    QCOMPARE(w_->context()->FileList().size(), 3);
    QVERIFY(action(*w_, "subdir")->toolTip().contains("Ctrl+D"));
}

void TestKeyboard::spacePressesPreviousAndNext() {
    start(dir_.path());
    const auto n = named(*w_);
    n.ImgNext->setFocus(Qt::TabFocusReason);
    QTest::keyClick(n.ImgNext, Qt::Key_Space);
    QCOMPARE(w_->context()->CurrentIndex(), 1);
    // Shift+Space keeps its meaning of the key map: previous.
    QTest::keyClick(n.ImgNext, Qt::Key_Space, Qt::ShiftModifier);
    QCOMPARE(w_->context()->CurrentIndex(), 0);
    // Enter plays, as everywhere; it does not press the button.
    QTest::keyClick(n.ImgNext, Qt::Key_Return);
    QCOMPARE(w_->context()->CurrentIndex(), 0);
    // A screen reader's press action.
    QAccessible::queryAccessibleInterface(n.ImgNext)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QCOMPARE(w_->context()->CurrentIndex(), 1);
}

void TestKeyboard::videoLeavesTheKeysWithTheWindow() {
    qunsetenv("ZARVI_VIDEO_SINK"); // the real video window
    QTemporaryDir videos;
    for (const char* name : {"a.avi", "b.avi"})
        QVERIFY(fixtures::run("gst-launch-1.0", {"-q", "videotestsrc", "num-buffers=60", "!",
                                                 "video/x-raw,width=160,height=120,framerate=15/1",
                                                 "!", "jpegenc", "!", "avimux", "!", "filesink",
                                                 "location=" + videos.filePath(name)}) == 0);
    settings::write("Options", "AutoPlay", "1");
    start(videos.path());
    QWidget* video = nullptr;
    QTRY_VERIFY((video = [] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "mciVideoWindow" && t->isVisible()) return t;
        return static_cast<QWidget*>(nullptr);
    }()));
    QCOMPARE(w_->context()->CurrentFile(), videos.filePath("a.avi"));
    // Shown without taking the focus: Space goes on to the next file.
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(w_.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(w_->context()->CurrentFile(), videos.filePath("b.avi"));
    // Even when the user gives the video window the focus, the map's keys steer playback.
    QWidget* second = nullptr;
    QTRY_VERIFY((second = [] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "mciVideoWindow" && t->isVisible()) return t;
        return static_cast<QWidget*>(nullptr);
    }()));
    second->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), second);
    QTest::keyClick(second, Qt::Key_Space, Qt::ShiftModifier);
    QCOMPARE(w_->context()->CurrentFile(), videos.filePath("a.avi"));
    QCOMPARE(messages_->texts, QStringList{});
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
