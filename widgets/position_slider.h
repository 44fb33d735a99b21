#pragma once
// A slider for a play's position, set many times a second: it draws itself again only when
// its handle moves by a pixel or more, not at every new value.

#include <QSlider>

namespace zarvi {

class PositionSlider : public QSlider {
    Q_OBJECT
public:
    explicit PositionSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int drawnAt_ = -1; // the handle's place at the last redraw, in pixels along the groove
};

} // namespace zarvi
