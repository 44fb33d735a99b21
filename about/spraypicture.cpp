#include "about/spraypicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace zarvi::about {

SprayPicture::SprayPicture(QSize size, Random random, QWidget* parent)
    : QWidget(parent), size_(size), random_(std::move(random)) {
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
    fitToScreen();
    frames_.setInterval(kFrameMs);
    connect(&frames_, &QTimer::timeout, this, &SprayPicture::frame);
}

void SprayPicture::fitToScreen() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qCeil(size_.width() * ratio), qCeil(size_.height() * ratio));
    image_ = QImage(pixels, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
    image_.fill(palette().color(QPalette::Button));
    spray_.emplace(pixels.width(), pixels.height(), random_);
}

void SprayPicture::start() {
    if (running()) return;
    // Shown on a screen of another pixel ratio than the one it was made for: begin afresh
    // (nothing was drawn yet when it shows for the first time).
    if (!qFuzzyCompare(devicePixelRatioF(), image_.devicePixelRatio())) fitToScreen();
    clock_.start();
    lastFrameNs_ = 0;
    frames_.start();
}

void SprayPicture::stop() {
    frames_.stop();
}

void SprayPicture::frame() {
    bool drawn = false;
    const QRect inside = image_.rect();
    const qint64 now = clock_.nsecsElapsed();
    const std::chrono::nanoseconds elapsed(now - lastFrameNs_);
    lastFrameNs_ = now;
    spray_->advance(elapsed, [this, &drawn, inside](int x, int y, SprayColour c) {
        // The brush may overhang the right and bottom edges by one pixel.
        if (!inside.contains(x, y)) return;
        image_.setPixel(x, y, qRgb(c.r, c.g, c.b));
        ++pixelsDrawn_;
        drawn = true;
    });
    if (drawn) update();
}

void SprayPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), image_); // one image pixel to one screen pixel
}

void SprayPicture::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
}

void SprayPicture::mouseReleaseEvent(QMouseEvent* e) {
    const bool click =
        pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click) Q_EMIT clicked();
}

} // namespace zarvi::about
