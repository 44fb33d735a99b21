#include "playback/frmimage.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "platform/picture/window_background.h"

namespace zarvi {

FrmImage::FrmImage(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmImage"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(1, 1);
}

void FrmImage::setPicture(const QImage& image) {
    pictureSize_ = image.size();
    // A window cannot be 0 pixels wide; an empty picture keeps a 1-pixel client area.
    setFixedSize(std::max(1, image.width()), std::max(1, image.height()));
    bool held = false;
    if (picture::windowBackgroundsAvailable()) {
        winId(); // the native window the background belongs to
        held = picture::setWindowBackground(windowHandle(), image, palette().window().color());
    }
    picture_ = held ? QImage() : image;
    holdInServer(held);
    update();
}

QPaintEngine* FrmImage::paintEngine() const {
    return heldByServer_ ? nullptr : QWidget::paintEngine();
}

// While the server paints the window, Qt paints nothing and keeps no buffer for it.
void FrmImage::holdInServer(bool held) {
    if (held == heldByServer_) return;
    heldByServer_ = held;
    setAttribute(Qt::WA_PaintOnScreen, held);
    setAttribute(Qt::WA_NoSystemBackground, held);
}

void FrmImage::paintEvent(QPaintEvent*) {
    if (heldByServer_) return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!picture_.isNull()) painter.drawImage(QPoint(0, 0), picture_);
}

void FrmImage::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        hide();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace zarvi
