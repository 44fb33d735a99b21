// Commands: menu items, toolbar buttons, right-button pop-ups, the keyboard map, the enabled
// state of the commands that need a file, and always on top.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include "app/coolbar.h"
#include "app/eventhook.h"
#include "app/form1.h"
#include "app/imagebutton.h"
#include "app/keymap.h"

namespace zarvi {
namespace {

// Qt toggles a checkable menu item before it reports the click; the mode procedures decide
// from the mark as it was, so the click's own toggle is taken back first.
void untoggle(QAction* a) {
    a->setChecked(!a->isChecked());
}

} // namespace

bool Form1::isPressed(const QString& key) const {
    const QAction* a = toolbar1Buttons_.value(key);
    return a && a->isChecked();
}

void Form1::setPressed(const QString& key, bool pressed) {
    if (QAction* a = toolbar1Buttons_.value(key)) a->setChecked(pressed);
}

void Form1::Abilita(bool enable) {
    commands_->enableFileCommands(enable);
    if (enable && focusWaitsForList_) {
        focusWaitsForList_ = false;
        if (focusOnFolderBox()) cmbWav->setFocus();
    }
}

bool Form1::focusOnFolderBox() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == cmbFolder || cmbFolder->isAncestorOf(focus));
}

bool Form1::focusOnButton() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == this &&
           (qobject_cast<const QAbstractButton*>(focus) ||
            qobject_cast<const PressableLabel*>(focus));
}

void Form1::TastoGiu(int CodiceTasto, int Shiftato) {
    const bool folderBox = focusOnFolderBox();
    switch (CodiceTasto) {
    case kKeyEnter:
        if (folderBox && cmbFolder_Enter()) break;
        mnuPlay_Click();
        break;
    case kKeyPause:
        MCIpause();
        break;
    case kKeyEscape:
        MCIstop();
        break;
    case kKeySpace:
        if (folderBox) break;
        if (Shiftato & kShiftBit)
            PreviousFile();
        else
            NextFile();
        break;
    case kKeyEnd:
        if (!folderBox) mnuEndList_Click();
        break;
    case kKeyHome:
        if (!folderBox) mnuStartList_Click();
        break;
    case kKeyDelete:
        // The file operations own Delete; without them the key does nothing. In the folder box
        // the key edits the text.
        if (!folderBox) commands_->trigger(QStringLiteral("mnuDelete"));
        break;
    default:
        break;
    }
}

void Form1::Form_KeyPress(int character) {
    if (focusOnFolderBox()) return;
    if (character >= '1' && character <= '9') Zompa(character);
}

// Wayland gives a program no say over the stacking of its windows: there the command is off
// and its mark (stored and restored as elsewhere) changes nothing.
bool windowsCanStayOnTop() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool Form1::alwaysOnTop() const {
    return mnuAlwaysOnTop->isChecked() && windowsCanStayOnTop();
}

void Form1::mnuAlwaysOnTop_Click() {
    mnuAlwaysOnTop->setChecked(!mnuAlwaysOnTop->isChecked());
    if (!windowsCanStayOnTop()) return;
    const bool onTop = mnuAlwaysOnTop->isChecked();
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == onTop) return;
    // Changing the flag re-creates the native window; keep where it was and do not activate it.
    const QRect geometry = this->geometry();
    const bool wasVisible = isVisible();
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    setGeometry(geometry);
    if (wasVisible) show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void Form1::connectCommands() {
    // The commands whose features are built into the window itself; the other features
    // register theirs where they are wired.
    commands_->setFileCommands(
        {"cmbWav",       "copyto",       "moveto",      "details", "play",
         "pause",        "stop",         "ImgPrevious", "ImgNext", "mnuCopyFile",
         "mnuMove",      "mnuDelete",    "mnuRename",   "mnuCopy", "mnuOpenWith",
         "mnuShellOpen", "mnuPlay",      "mnuPause",    "mnuStop", "mnuPrevious",
         "mnuNext",      "mnuStartList", "mnuEndList",  "mnuSt",   "mnuDetails"});
    CommandRegistry& c = *commands_;
    c.registerCommand("mnuNew", [this] { mnuNew_Click(); });
    c.registerCommand("mnuOpenFolder", [this] { mnuOpenFolder_Click(); });
    c.registerCommand("mnuExit", [this] { mnuExit_Click(); });
    c.registerCommand("mnuPlay", [this] { mnuPlay_Click(); });
    c.registerCommand("mnuPause", [this] { MCIpause(); });
    c.registerCommand("mnuStop", [this] { MCIstop(); });
    c.registerCommand("mnuPrevious", [this] { PreviousFile(); });
    c.registerCommand("mnuNext", [this] { NextFile(); });
    c.registerCommand("mnuStartList", [this] { mnuStartList_Click(); });
    c.registerCommand("mnuEndList", [this] { mnuEndList_Click(); });
    c.registerCommand("mnuLoopMode", [this] {
        untoggle(mnuLoopMode);
        LoopMode();
    });
    c.registerCommand("mnuAutoAdvance", [this] {
        untoggle(mnuAutoAdvance);
        AutoAdvance();
    });
    c.registerCommand("mnuAutoPlay", [this] {
        untoggle(mnuAutoPlay);
        mnuAutoPlay_Click();
    });
    c.registerCommand("mnuUpOneLevel", [this] { mnuUpOneLevel_Click(); });
    c.registerCommand("mnuAggiorna", [this] { Aggiorna(); });
    c.registerCommand("mnuAlwaysOnTop", [this] {
        untoggle(mnuAlwaysOnTop);
        mnuAlwaysOnTop_Click();
    });
    if (!windowsCanStayOnTop()) {
        c.setAvailable("mnuAlwaysOnTop", false);
        mnuAlwaysOnTop->setToolTip(
            QStringLiteral("Not available on Wayland: the compositor decides which window "
                           "stays on top (its window menu may offer it)."));
        mnuView->setToolTipsVisible(true);
    }

    // Toolbar1: the buttons with modifiers read the state recorded at the last left release.
    c.registerCommand(
        "open", [this] { (ToolbarShift & kCtrlBit) ? mnuOpenFolder_Click() : mnuNew_Click(); });
    c.registerCommand("loop", [this] { LoopMode(); });
    c.registerCommand("auto", [this] { AutoAdvance(); });
    c.registerCommand("autoplay", [this] { mnuAutoPlay_Click(); });
    c.registerCommand("subdir", [this] { Aggiorna(); });
    // The menu item presses the button (whose click lists again); the mark follows the button.
    c.registerCommand("mnuSubDir", [this] {
        untoggle(mnuSubDir);
        toolbarButton(QStringLiteral("subdir"))->trigger();
    });
    connect(toolbarButton(QStringLiteral("subdir")), &QAction::toggled, mnuSubDir,
            &QAction::setChecked);
    c.registerCommand("uponelevel", [this] { mnuUpOneLevel_Click(); });
    c.registerCommand("refresh", [this] { Aggiorna(); });
    for (QAction* a : Toolbar1->actions()) {
        QWidget* button = Toolbar1->widgetForAction(a);
        if (!button || a->isSeparator()) continue;
        onEvent(button, [this](QEvent* e) {
            if (e->type() != QEvent::MouseButtonRelease) return false;
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() == Qt::LeftButton) ToolbarShift = shiftBits(me->modifiers());
            return false;
        });
    }
    popUpOnRightRelease(Toolbar1, mnuFile);
    for (QAction* a : Toolbar1->actions())
        if (QWidget* button = Toolbar1->widgetForAction(a)) popUpOnRightRelease(button, mnuFile);
    connect(CoolBar1, &CoolBar::rightButtonReleased, this,
            [this](const QPoint& at) { mnuView->popup(at); });

    // The window sees every key before the control with the focus.
    qApp->installEventFilter(this);
}

bool Form1::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, e);
    auto* w = qobject_cast<QWidget*>(watched);
    // The video window of the playing file passes the keys of the map on to this window.
    const bool videoWindow =
        w && w->window()->objectName() == QLatin1String("mciVideoWindow") && w->isActiveWindow();
    if (!w || ((w->window() != this || !isActiveWindow()) && !videoWindow)) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (e == lastKeyEvent_ && lastKeyReceiver_ && w != lastKeyReceiver_ &&
        w->isAncestorOf(lastKeyReceiver_))
        return false;
    lastKeyEvent_ = e;
    lastKeyReceiver_ = w;
    const int code = keyCode(ke->key());
    const bool folderBox = focusOnFolderBox();
    // Space alone presses a focused button (a toolbar button, Previous, Next).
    if (code == kKeySpace && ke->modifiers() == Qt::NoModifier && !videoWindow && focusOnButton())
        return false;
    bool consumed = false;
    if (code) {
        TastoGiu(code, shiftBits(ke->modifiers()));
        // Keys that moved through the list do not reach the control as well.
        consumed = !folderBox && (code == kKeySpace || code == kKeyHome || code == kKeyEnd);
    }
    const QString text = ke->text();
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '9' &&
        !(ke->modifiers() & Qt::ControlModifier)) {
        Form_KeyPress(text[0].unicode());
        consumed = consumed || !folderBox;
    }
    return consumed || videoWindow;
}

} // namespace zarvi
