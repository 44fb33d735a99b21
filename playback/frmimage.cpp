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
    setPicture(picture::Picture{image, picture::PictureKind::Bitmap, nullptr});
}

picture::Delivery FrmImage::pictureDelivery() const {
    return picture::windowBackgroundsAvailable() ? picture::Delivery::Bands
                                                 : picture::Delivery::Whole;
}

bool FrmImage::setPicture(const picture::Picture& pic, QString* error) {
    const QSize size = pic.size();
    auto held = picture::Background::Unavailable;
    if (picture::windowBackgroundsAvailable()) {
        winId(); // the native window the background belongs to
        const picture::DrawBand draw =
            pic.bands ? picture::DrawBand([&](QImage& band, int, int lines) {
                return pic.bands->readLines(band, lines, error);
            })
                      : picture::drawImageOver(pic.image, palette().window().color());
        held = picture::setWindowBackground(windowHandle(), size, draw);
        if (held == picture::Background::DrawFailed) return false;
    }
    QImage image = pic.image;
    if (held != picture::Background::Set && pic.bands) {
        image = QImage(size, QImage::Format_RGB32);
        if (image.isNull()) {
            if (error) *error = QStringLiteral("The picture is too large to show.");
            return false;
        }
        if (!pic.bands->readLines(image, size.height(), error)) return false;
    }
    pictureSize_ = size;
    // A window cannot be 0 pixels wide; an empty picture keeps a 1-pixel client area.
    setFixedSize(std::max(1, size.width()), std::max(1, size.height()));
    picture_ = held == picture::Background::Set ? QImage() : image;
    holdInServer(held == picture::Background::Set);
    update();
    return true;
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
