#include "widgets/position_slider.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <limits>

namespace zarvi {

PositionSlider::PositionSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent) {}

int PositionSlider::handleSpan() const {
    if (span_ > 0) return span_;
    // The styles place the handle over the widget's length less the handle's own.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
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

void PositionSlider::sliderChange(SliderChange change) {
    if (change == SliderValueChange && !isSliderDown()) {
        const int at = handleAt(value(), handleSpan());
        if (at == drawnAt_) return; // the value is kept; nothing on the screen moves
        drawnAt_ = at;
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
