#include "widgets/position_slider.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <limits>
#include <utility>

namespace zarvi {

namespace {
constexpr int kMovedMargin = 2; // the pixels a style may draw beside the handle (its outline)
} // namespace

PositionSlider::PositionSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent) {}

int PositionSlider::handleSpan() const {
    if (span_ > 0) return span_;
    // The styles place the handle over the widget's length less the handle's own.
    const QRect handle = handleRect();
    const bool horizontal = orientation() == Qt::Horizontal;
    span_ = std::max(1, horizontal ? width() - handle.width() : height() - handle.height());
    return span_;
}

int PositionSlider::handleAt(int value, int span) const {
    return QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, invertedAppearance());
}

int PositionSlider::nextStepValue() const {
    // The place grows (or shrinks) steadily with the value: bisect for the first change.
    const int span = handleSpan();
    const int at = handleAt(value(), span);
    long long same = value(), moved = qint64(maximum()) + 1;
    while (moved - same > 1) {
        const long long mid = same + (moved - same) / 2;
        (handleAt(int(mid), span) == at ? same : moved) = mid;
    }
    return int(std::min<long long>(moved, std::numeric_limits<int>::max()));
}

QRect PositionSlider::handleRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void PositionSlider::sliderChange(SliderChange change) {
    if (change == SliderValueChange && !isSliderDown()) {
        const int at = handleAt(value(), handleSpan());
        if (at == drawnAt_) return; // the value is kept; nothing on the screen moves
        const bool drawnBefore = drawnAt_ >= 0;
        const QRect before = std::exchange(drawnHandle_, handleRect());
        drawnAt_ = at;
        // A move redraws the handle's old and new places and the groove between them (where
        // the styles fill the played part), across the whole slider.
        if (drawnBefore) {
            const QRect moved = before.united(drawnHandle_);
            update(orientation() == Qt::Horizontal
                       ? QRect(moved.left() - kMovedMargin, 0, moved.width() + 2 * kMovedMargin,
                               height())
                       : QRect(0, moved.top() - kMovedMargin, width(),
                               moved.height() + 2 * kMovedMargin));
            return;
        }
    } else {
        drawnAt_ = span_ = -1;
    }
    QSlider::sliderChange(change);
}

void PositionSlider::resizeEvent(QResizeEvent* event) {
    drawnAt_ = span_ = -1;
    QSlider::resizeEvent(event);
}

void PositionSlider::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange) drawnAt_ = span_ = -1;
    QSlider::changeEvent(event);
}

} // namespace zarvi
