#pragma once
// The about box's picture: the spray drawn into an off-screen image, shown as it grows. While
// running, a frame timer hands the spray the time that passed since the last frame, so the
// spray keeps its own pace and the thread sleeps between frames. The spray works on the
// screen's own pixels (twice as many each way at a device pixel ratio of 2), so it stays sharp.

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "about/spray.h"

namespace zarvi::about {

class SprayPicture : public QWidget {
    Q_OBJECT
public:
    // A picture of fixed `size` on the button colour, its first parameters drawn from `random`.
    SprayPicture(QSize size, Random random, QWidget* parent = nullptr);

    Spray& spray() { return *spray_; }
    const QImage& image() const { return image_; }

    void start();
    void stop();
    bool running() const { return frames_.isActive(); }
    long long pixelsDrawn() const { return pixelsDrawn_; } // inside the picture

    // About 30 frames a second.
    static constexpr int kFrameMs = 33;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void frame();
    // A fresh image and spray at the device pixel ratio the widget paints at now.
    void fitToScreen();

    QSize size_;
    Random random_;
    QImage image_;
    std::optional<Spray> spray_;
    QTimer frames_;
    QElapsedTimer clock_; // monotonic
    qint64 lastFrameNs_ = 0;
    bool pressed_ = false;
    long long pixelsDrawn_ = 0;
};

} // namespace zarvi::about
