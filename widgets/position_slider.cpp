#include "widgets/position_slider.h"

#include <QStyle>

namespace zarvi {

PositionSlider::PositionSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent) {}

void PositionSlider::sliderChange(SliderChange change) {
    if (change == SliderValueChange && !isSliderDown()) {
        const int span = orientation() == Qt::Horizontal ? width() : height();
        const int at = QStyle::sliderPositionFromValue(minimum(), maximum(), value(), span,
                                                       invertedAppearance());
        if (at == drawnAt_) return; // the value is kept; nothing on the screen moves
        drawnAt_ = at;
    } else {
        drawnAt_ = -1;
    }
    QSlider::sliderChange(change);
}

void PositionSlider::resizeEvent(QResizeEvent* event) {
    drawnAt_ = -1;
    QSlider::resizeEvent(event);
}

} // namespace zarvi
