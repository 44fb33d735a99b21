// The position timer and seeking: Timer1 polls the device and moves the position slider and
// the time label; the user drags SliderTime to seek and clicks lblPos to switch between
// elapsed and remaining time. While the image viewer shows, the timer counts the image delay.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>
#include <QToolTip>

#include "app/eventhook.h"
#include "app/form1.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"
#include "playback/frmimage.h"
#include "playback/playback_text.h"

namespace zarvi {

namespace {

constexpr int kStatusCapacity = 12;
const char* const kModeProperty = "Tag"; // lblPos display mode: "" elapsed, "r" remaining

double askNumber(const QString& command) {
    QString reply;
    if (mci::send(command, &reply, kStatusCapacity) != 0) return 0;
    return playback::leadingNumber(reply);
}

bool remainingMode(const QLabel* label) {
    return label->property(kModeProperty).toString() == u"r";
}

} // namespace

void Form1::Timer1_Timer() {
    // Under a message box or inside a yielding procedure the picture stays and the position
    // waits: a tick must not start the next file inside them.
    if (yielding_ || QApplication::activeModalWidget()) return;
    if (frmImage && frmImage->isVisible()) {
        const long long delay =
            settings::readNumber(QStringLiteral("Options"), QStringLiteral("ImageDelay"), 3000);
        if (playback::imageTickDue(ImageTicks, delay)) NextFile();
        return;
    }
    const long long pos = playback::roundEven(askNumber(QStringLiteral("status dede position")));
    SliderTime->setValue(int(pos));
    long long t = pos;
    if (remainingMode(lblPos))
        t = playback::roundEven(askNumber(QStringLiteral("status dede length")) - double(pos));
    const QString text = playback::positionText(double(t));
    if (lblPos->text() != text) lblPos->setText(text);
}

// Installed by connectPlayback: the handlers of SliderTime and lblPos.
void Form1::connectPosition() {
    QSlider* slider = SliderTime;
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    // The drag text: the time of the thumb's place, shown beside the slider while it moves.
    connect(slider, &QSlider::sliderMoved, this, [slider](int value) {
        const QPoint at = slider->mapToGlobal(QPoint(slider->width() / 2, -slider->height()));
        QToolTip::showText(at, playback::minutesSeconds(value), slider);
    });

    auto seek = [this] {
        QString mode;
        mci::send(QStringLiteral("status dede mode"), &mode, kStatusCapacity);
        mci::send(QStringLiteral("seek dede to ") + QString::number(SliderTime->value()));
        if (mode == u"playing") {
            MCIplay();
        } else if (mode == u"paused") {
            mci::send(QStringLiteral("play dede"));
            mci::send(QStringLiteral("pause dede"));
        }
    };

    onEvent(slider, [this, seek](QEvent* e) {
        switch (e->type()) {
        case QEvent::KeyPress:
            Timer1->stop();
            return false;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) Timer1->stop();
            return false;
        case QEvent::KeyRelease:
            if (static_cast<QKeyEvent*>(e)->isAutoRepeat()) return false;
            // the slider takes its new value first; the seek follows
            QTimer::singleShot(0, this, seek);
            return false;
        case QEvent::MouseButtonRelease: {
            const auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() == Qt::LeftButton) {
                QToolTip::hideText();
                QTimer::singleShot(0, this, seek);
                return false;
            }
            mnuPlayback->popup(me->globalPosition().toPoint());
            return true;
        }
        default:
            return false;
        }
    });

    onEvent(lblPos, [this](QEvent* e) {
        if (e->type() != QEvent::MouseButtonRelease) return false;
        const auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::RightButton) {
            mnuPlayback->popup(me->globalPosition().toPoint());
            return true;
        }
        const bool toRemaining = !remainingMode(lblPos);
        lblPos->setProperty(kModeProperty, toRemaining ? QStringLiteral("r") : QString());
        lblPos->setToolTip(toRemaining ? QStringLiteral("Remaining Time")
                                       : QStringLiteral("Elapsed Time"));
        return true;
    });
}

} // namespace zarvi
