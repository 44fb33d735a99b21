// The position timer and seeking: Timer1 polls the device and moves the position slider and
// the time label; the user drags SliderTime to seek and clicks lblPos to switch between
// elapsed and remaining time. While the image viewer shows, the timer counts the image delay.
// While a file plays the timer wakes when what it shows changes: the label's second or the
// slider handle's pixel, not at a fixed pace; between the label's seconds the handle follows
// the clock from the last place the device told.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>

#include "app/eventhook.h"
#include "app/form1.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"
#include "playback/frmimage.h"
#include "playback/playback_text.h"
#include "playback/position_estimate.h"
#include "widgets/position_slider.h"

namespace zarvi {

namespace {

constexpr int kStatusCapacity = 12;
constexpr int kTickMs = 50;              // the image delay's count; the shortest wait playing
constexpr int kLongestWaitMs = 1000;     // while nothing shown moves
constexpr int kPastTheChangeMs = 2;      // waking a little late finds the change made
constexpr int kJoinMs = 40;              // changes this close wait for each other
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
    // A tick given while the timer stands shows what the device says now.
    if (!Timer1->isActive()) position_.forget();
    const bool countingDown = remainingMode(lblPos);
    const auto now = playback::PositionEstimate::Clock::now();
    std::optional<long long> pos = position_.at(now);
    if (!pos) {
        pos = playback::roundEven(askNumber(QStringLiteral("status dede position")));
        const long long length =
            playback::roundEven(askNumber(QStringLiteral("status dede length")));
        const long long shown = countingDown ? length - *pos : *pos;
        // The label shows only seconds the play has reached: until its next second the place
        // may be guessed, and that second is read.
        position_.read(*pos, length, now, playback::msUntilShownSecondChanges(shown, countingDown));
        const QString text = playback::positionText(double(shown));
        if (lblPos->text() != text) lblPos->setText(text);
    }
    SliderTime->setValue(int(*pos));
    const long long t = countingDown ? position_.lengthMs() - *pos : *pos;
    // A tick given while the timer stands (paused, a held slider) starts nothing.
    if (Timer1->isActive()) Timer1->setInterval(msUntilShownChange(*pos, t, countingDown));
}

void Form1::startTimer1() {
    position_.forget();
    Timer1->start(kTickMs);
}

// The next tick of a running timer within the shortest wait; a stopped one stays stopped.
void Form1::tickSoon() {
    if (Timer1->isActive() && Timer1->remainingTime() > kTickMs) Timer1->setInterval(kTickMs);
}

// The wait until the next tick changes what the window shows of a play at `pos`: the second
// of the label's time `shown` (counting down for the remaining time), or the slider's handle
// by a pixel. Hidden or minimised, only the label's second counts.
int Form1::msUntilShownChange(long long pos, long long shown, bool countingDown) const {
    long long wait = playback::msUntilShownSecondChanges(shown, countingDown);
    auto* slider = qobject_cast<PositionSlider*>(SliderTime);
    if (slider && slider->isVisible() && !isMinimized()) {
        const long long next = slider->nextStepValue();
        // Two changes close together are shown at one tick, the first a little late.
        if (next <= slider->maximum())
            wait = std::abs(next - pos - wait) <= kJoinMs ? std::max(wait, next - pos)
                                                          : std::min(wait, next - pos);
    }
    return int(std::clamp<long long>(wait + kPastTheChangeMs, kTickMs, kLongestWaitMs));
}

qint64 Form1::positionMs() const {
    return qint64(playback::roundEven(askNumber(QStringLiteral("status dede position"))));
}

qint64 Form1::lengthMs() const {
    return qint64(playback::roundEven(askNumber(QStringLiteral("status dede length"))));
}

bool Form1::canSeek() const {
    return SliderTime->isEnabled();
}

void Form1::seekTo(qint64 milliseconds) {
    // The slider shows the place and bounds it to the file.
    SliderTime->setValue(int(std::clamp<qint64>(milliseconds, 0, SliderTime->maximum())));
    const int to = SliderTime->value();
    QString mode;
    mci::send(QStringLiteral("status dede mode"), &mode, kStatusCapacity);
    mci::send(QStringLiteral("seek dede to ") + QString::number(to));
    if (mode == u"playing") {
        MCIplay();
    } else if (mode == u"paused") {
        mci::send(QStringLiteral("play dede"));
        mci::send(QStringLiteral("pause dede"));
    }
    Q_EMIT seeked(to);
}

// Installed by connectPlayback: the handlers of SliderTime and lblPos.
void Form1::connectPosition() {
    QSlider* slider = SliderTime;
    // The wait is reckoned to the millisecond: a coarse timer's early tick would find nothing
    // changed and wake again.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    // The drag text: the time of the thumb's place, shown beside the slider while it moves.
    connect(slider, &QSlider::sliderMoved, this, [slider](int value) {
        const QPoint at = slider->mapToGlobal(QPoint(slider->width() / 2, -slider->height()));
        QToolTip::showText(at, playback::minutesSeconds(value), slider);
    });

    auto seek = [this] { seekTo(SliderTime->value()); };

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
        position_.forget(); // the label's seconds change at other times now
        tickSoon();
        return true;
    });

    // Shown again, the window catches up on the handle's place at once.
    onEvent(this, [this](QEvent* e) {
        if (e->type() == QEvent::WindowStateChange || e->type() == QEvent::Show) tickSoon();
        return false;
    });
}

} // namespace zarvi
