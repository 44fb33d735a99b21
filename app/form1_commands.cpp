// Commands: menu items, toolbar buttons, right-button pop-ups, the keyboard map, the enabled
// state of the commands that need a file, and always on top.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include "app/commandset.h"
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
    for (QObject* o : fileCommands(*this))
        setCommandEnabled(o, enable);
    for (QAction* a : mnuSt)
        if (a->text() != "-") setCommandEnabled(a, enable);
}

bool Form1::focusOnFolderBox() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == cmbFolder || cmbFolder->isAncestorOf(focus));
}

void Form1::TastoGiu(int CodiceTasto, int Shiftato) {
    const bool folderBox = focusOnFolderBox();
    switch (CodiceTasto) {
    case kKeyEnter:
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
        if (!folderBox) Cancella(!(Shiftato & kShiftBit));
        break;
    default:
        break;
    }
}

void Form1::Form_KeyPress(int character) {
    if (focusOnFolderBox()) return;
    if (character >= '1' && character <= '9') Zompa(character);
}

void Form1::mnuAlwaysOnTop_Click() {
    mnuAlwaysOnTop->setChecked(!mnuAlwaysOnTop->isChecked());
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
    connect(mnuNew, &QAction::triggered, this, [this] { mnuNew_Click(); });
    connect(mnuOpenFolder, &QAction::triggered, this, [this] { mnuOpenFolder_Click(); });
    connect(mnuExit, &QAction::triggered, this, [this] { mnuExit_Click(); });
    connect(mnuPlay, &QAction::triggered, this, [this] { mnuPlay_Click(); });
    connect(mnuPause, &QAction::triggered, this, [this] { MCIpause(); });
    connect(mnuStop, &QAction::triggered, this, [this] { MCIstop(); });
    connect(mnuPrevious, &QAction::triggered, this, [this] { PreviousFile(); });
    connect(mnuNext, &QAction::triggered, this, [this] { NextFile(); });
    connect(mnuStartList, &QAction::triggered, this, [this] { mnuStartList_Click(); });
    connect(mnuEndList, &QAction::triggered, this, [this] { mnuEndList_Click(); });
    connect(mnuLoopMode, &QAction::triggered, this, [this] {
        untoggle(mnuLoopMode);
        LoopMode();
    });
    connect(mnuAutoAdvance, &QAction::triggered, this, [this] {
        untoggle(mnuAutoAdvance);
        AutoAdvance();
    });
    connect(mnuAutoPlay, &QAction::triggered, this, [this] {
        untoggle(mnuAutoPlay);
        mnuAutoPlay_Click();
    });
    connect(mnuUpOneLevel, &QAction::triggered, this, [this] { mnuUpOneLevel_Click(); });
    connect(mnuAggiorna, &QAction::triggered, this, [this] { Aggiorna(); });
    connect(mnuAlwaysOnTop, &QAction::triggered, this, [this] {
        untoggle(mnuAlwaysOnTop);
        mnuAlwaysOnTop_Click();
    });

    // Toolbar1: the buttons with modifiers read the state recorded at the last left release.
    const QHash<QString, std::function<void()>> toolbar1 = {
        {"open", [this] { (ToolbarShift & kCtrlBit) ? mnuOpenFolder_Click() : mnuNew_Click(); }},
        {"loop", [this] { LoopMode(); }},
        {"auto", [this] { AutoAdvance(); }},
        {"autoplay", [this] { mnuAutoPlay_Click(); }},
        {"subdir", [this] { Aggiorna(); }},
        {"uponelevel", [this] { mnuUpOneLevel_Click(); }},
        {"refresh", [this] { Aggiorna(); }},
    };
    for (auto it = toolbar1.begin(); it != toolbar1.end(); ++it)
        connect(toolbar1Buttons_.value(it.key()), &QAction::triggered, this, it.value());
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
    markUnbuiltCommands(*this);
}

bool Form1::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, e);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this || !isActiveWindow()) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (e == lastKeyEvent_ && lastKeyReceiver_ && w != lastKeyReceiver_ &&
        w->isAncestorOf(lastKeyReceiver_))
        return false;
    lastKeyEvent_ = e;
    lastKeyReceiver_ = w;
    const int code = keyCode(ke->key());
    const bool folderBox = focusOnFolderBox();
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
    return consumed;
}

} // namespace zarvi
