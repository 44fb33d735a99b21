#include "playback/frmimage.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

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
    picture_ = image;
    // A window cannot be 0 pixels wide; an empty picture keeps a 1-pixel client area.
    setFixedSize(std::max(1, image.width()), std::max(1, image.height()));
    update();
}

void FrmImage::paintEvent(QPaintEvent*) {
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
