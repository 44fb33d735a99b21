// The main window's playback hooks: the end-of-play notice, the snap to the screen edges on
// every move, and the wiring of the timer, the transport toolbar and the player panel.
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSlider>
#include <QToolBar>

#include "app/eventhook.h"
#include "app/form1.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"
#include "playback/frmimage.h"

namespace zarvi {

void connectPosition(Form1* w); // form1_position.cpp

namespace {

constexpr int kSnapDistance = 10; // pixels, the same on all four edges

// Returns `start` moved flush to the edge it lies within `d` of, inside a span of `extent`.
int snapped(int start, int size, int extent, int d) {
    if (start < d) start = 0;
    if (d > extent - (start + size)) start = extent - size;
    return start;
}

} // namespace

bool Form1::handlePlaybackEvent(QEvent* e) {
    if (e->type() != mci::NotifyEvent::kType) return false;
    // Superseded, aborted and failed plays end nothing: only a play that reached its end moves
    // the list on or loops.
    if (static_cast<mci::NotifyEvent*>(e)->code == mci::kNotifySuccessful) EndOfStream();
    return true;
}

void Form1::SnapToEdges() {
    // Wayland tells a client nothing about where its window is: there is nothing to snap.
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) return;
    if (isMinimized() || isMaximized() || isFullScreen()) return;
    if (settings::readNumber(QStringLiteral("Options"), QStringLiteral("SnapToViewport"), 1) == 0)
        return;
    const QScreen* s = screen();
    if (!s) return;
    const QRect screenRect = s->geometry(); // the whole screen, panels included
    const QRect frame = frameGeometry();
    const int d = kSnapDistance;
    if (d + frame.width() >= screenRect.width() || d + frame.height() >= screenRect.height())
        return;
    const int top = frame.top() - screenRect.top();
    const int left = frame.left() - screenRect.left();
    const int newTop = snapped(top, frame.height(), screenRect.height(), d);
    const int newLeft = snapped(left, frame.width(), screenRect.width(), d);
    if (newTop != top || newLeft != left)
        move(screenRect.left() + newLeft, screenRect.top() + newTop);
}

void Form1::connectPlayback() {
    frmImage = new FrmImage(this);
    connectPosition(this);

    connect(transportButton(QStringLiteral("play")), &QAction::triggered, this,
            [this] { mnuPlay_Click(); });
    connect(transportButton(QStringLiteral("pause")), &QAction::triggered, this,
            [this] { MCIpause(); });
    connect(transportButton(QStringLiteral("stop")), &QAction::triggered, this,
            [this] { MCIstop(); });

    // A right-button release anywhere on the player panel pops up the Playback menu; the
    // panel's widgets show no context menu of their own, nor their parents'.
    for (QWidget* panel : {static_cast<QWidget*>(Toolbar2), PicPlayer}) {
        panel->setContextMenuPolicy(Qt::PreventContextMenu);
        popUpOnRightRelease(panel, mnuPlayback);
    }
    SliderTime->setContextMenuPolicy(Qt::PreventContextMenu);
    lblPos->setContextMenuPolicy(Qt::PreventContextMenu);
}

} // namespace zarvi
