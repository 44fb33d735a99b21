#pragma once
// A slider for a play's position: it draws itself again only when its handle moves by a pixel
// or more, not at every new value, and then only where the handle was and is. It tells the
// value at which the handle next moves, so that whoever sets it need not wake before then.

#include <QSlider>

namespace zarvi {

class PositionSlider : public QSlider {
    Q_OBJECT
public:
    explicit PositionSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The least value above value() at which the handle is drawn at another pixel;
    // maximum() + 1 when it moves no more.
    int nextStepValue() const;

protected:
    void sliderChange(SliderChange change) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int handleSpan() const;                  // the pixels the handle travels
    QRect handleRect() const;                // where the style draws the handle now
    int handleAt(int value, int span) const; // the handle's place in pixels along them
    int drawnAt_ = -1;                       // the handle's place at the last redraw
    QRect drawnHandle_;                      // and its rectangle, while drawnAt_ >= 0
    mutable int span_ = -1;                  // kept until the size or the style changes
};

} // namespace zarvi
