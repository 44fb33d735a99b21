#include "playback/frmimage.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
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
    setPicture(picture::Picture{image, picture::PictureKind::Bitmap, nullptr, std::nullopt});
}

// A JPEG goes to the X server, or into the window's buffer, band by band.
picture::Delivery FrmImage::pictureDelivery() const {
    return picture::Delivery::Bands;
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
        if (pic.source) {
            // Painted from the file as it decodes; a damaged one is found here and leaves the
            // viewer as it was.
            if (!pic.bands->verify(error)) return false;
        } else {
            image = QImage(size, QImage::Format_RGB32);
            if (image.isNull()) {
                if (error) *error = QStringLiteral("The picture is too large to show.");
                return false;
            }
            if (!pic.bands->readLines(image, size.height(), error)) return false;
        }
    }
    pictureSize_ = size;
    // A window cannot be 0 pixels wide; an empty picture keeps a 1-pixel client area.
    setFixedSize(std::max(1, size.width()), std::max(1, size.height()));
    const bool inServer = held == picture::Background::Set;
    picture_ = inServer ? QImage() : image;
    source_ = inServer ? std::nullopt : pic.source;
    holdInServer(inServer);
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

void FrmImage::paintEvent(QPaintEvent* e) {
    if (heldByServer_) return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!picture_.isNull()) {
        painter.drawImage(QPoint(0, 0), picture_);
        // Once all of it is in the window's buffer, the file gives it again when needed.
        if (source_ && (QRegion(rect()) - e->region()).isEmpty()) picture_ = QImage();
    } else if (source_) {
        paintFromFile(painter, e->rect());
    }
}

// Decodes the picture again from its file and draws what `area` needs of it; a JPEG is drawn
// band by band and read no further than the area's last line.
void FrmImage::paintFromFile(QPainter& painter, const QRect& area) {
    ++fileDecodes_;
    QString error;
    const std::optional<picture::Picture> pic = picture::reloadPicture(*source_, &error);
    bool painted = pic && pic->size() == pictureSize_;
    if (pic && !painted) error = QStringLiteral("The picture has changed since it was shown.");
    if (painted && pic->bands) {
        const int width = pictureSize_.width();
        const int bandLines = picture::linesPerBand(width);
        QImage band(width, bandLines, QImage::Format_RGB32);
        painted = !band.isNull();
        const int bottom = std::min(area.bottom() + 1, pictureSize_.height());
        for (int top = 0; painted && top < bottom; top += bandLines) {
            const int lines = std::min(bandLines, pictureSize_.height() - top);
            painted = pic->bands->readLines(band, lines, &error);
            if (painted && top + lines > area.top())
                painter.drawImage(QPoint(0, top), band, QRect(0, 0, width, lines));
        }
    } else if (painted) {
        painter.drawImage(QPoint(0, 0), pic->image);
    }
    if (painted) return;
    // Nothing of another picture or of half a picture is shown.
    painter.fillRect(rect(), palette().window());
    const QString path = source_->path;
    source_.reset();
    QMetaObject::invokeMethod(
        this, [this, path, error] { Q_EMIT pictureLost(path, error); }, Qt::QueuedConnection);
}

void FrmImage::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Not while Qt is hiding it; the server's copy belongs to the native window and stays.
    if (!heldByServer_)
        QTimer::singleShot(0, this, [this] {
            if (isHidden() && !heldByServer_) destroy();
        });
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
