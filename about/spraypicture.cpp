#include "about/spraypicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace zarvi::about {

SprayPicture::SprayPicture(QSize size, Random random, QWidget* parent)
    : QWidget(parent), image_(size, QImage::Format_RGB32),
      spray_(size.width(), size.height(), std::move(random)) {
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
    image_.fill(palette().color(QPalette::Button));
    frames_.setInterval(kFrameMs);
    connect(&frames_, &QTimer::timeout, this, &SprayPicture::frame);
}

void SprayPicture::start() {
    if (running()) return;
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
    spray_.advance(elapsed, [this, &drawn, inside](int x, int y, SprayColour c) {
        // The brush may overhang the right and bottom edges by one pixel.
        if (!inside.contains(x, y)) return;
        image_.setPixel(x, y, qRgb(c.r, c.g, c.b));
        ++pixelsDrawn_;
        drawn = true;
    });
    if (drawn) update();
}

void SprayPicture::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    painter.drawImage(e->rect(), image_, e->rect());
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
