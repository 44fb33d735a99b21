// The main window's playback hooks: the end-of-play notice, the snap to the screen edges on
// every move, and the wiring of the timer, the transport toolbar and the player panel.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolBar>

#include "app/eventhook.h"
#include "app/form1.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"
#include "playback/frmimage.h"

namespace zarvi {

namespace {

constexpr int kSnapDistance = 10; // pixels, the same on all four edges

// Returns `start` moved flush to the edge it lies within `d` of, inside a span of `extent`.
int snapped(int start, int size, int extent, int d) {
    if (start < d) start = 0;
    if (d > extent - (start + size)) start = extent - size;
    return start;
}

} // namespace

void Form1::yieldToEvents(bool withInput) {
    ++yielding_;
    QCoreApplication::processEvents(withInput ? QEventLoop::AllEvents
                                              : QEventLoop::ExcludeUserInputEvents);
    --yielding_;
}

bool Form1::deferWhileYielding(const std::function<void()>& later) {
    if (yielding_ == 0 && !QApplication::activeModalWidget()) return false;
    // A message box or dialog may stay open long: look again now and then, never spin.
    QTimer::singleShot(yielding_ ? 10 : 100, this, [this, later] {
        if (!deferWhileYielding(later)) later();
    });
    return true;
}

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
    // Esc in the viewer ends the advance from the picture, and a media file hides it first.
    // The window may go first at the end: the viewer then tells no one.
    onEvent(frmImage, [context = QPointer<BrowsingContext>(context_)](QEvent* e) {
        if (e->type() == QEvent::Hide && context)
            context->setTransport(BrowsingContext::Transport::Stopped);
        return false;
    });
    // A shown picture whose file changed before the viewer had to paint it again.
    connect(frmImage, &FrmImage::pictureLost, this,
            [this](const QString& path, const QString& error) {
                frmImage->hide();
                unableToLoadPicture(path, error);
            });
    connectPosition();

    commands_->registerCommand(QStringLiteral("play"), [this] { mnuPlay_Click(); });
    commands_->registerCommand(QStringLiteral("pause"), [this] { MCIpause(); });
    commands_->registerCommand(QStringLiteral("stop"), [this] { MCIstop(); });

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
