#pragma once
// The image viewer: a small fixed tool window owned by the main window that shows one picture
// unscaled at its top-left corner, its client area exactly the picture's natural size.
// Esc hides it; it is never destroyed while its owner lives.
//
// The picture is held once. Under X11 that one copy is the window's background in the X
// server, which repaints the window by itself: the viewer keeps no pixels and Qt allocates no
// window buffer for it. Elsewhere (Wayland, a window the server cannot take it for) the copy
// is Qt's window buffer: the viewer paints the picture into it, a JPEG band by band as it is
// decoded, and keeps only the file it came from. Qt asks for a repaint when the buffer is
// lost (the window shown again or made anew, another screen or scale); the viewer then reads
// the file again, provided it is still the same file. Qt keeps that buffer while the window
// is hidden, so a hidden viewer gives its native window back, and the buffer with it. Pictures
// of formats that can hold several frames stay in the viewer as decoded.

#include <QImage>
#include <QWidget>
#include <optional>

#include "platform/picture/picture.h"

namespace zarvi {

class FrmImage : public QWidget {
    Q_OBJECT
public:
    explicit FrmImage(QWidget* owner);

    // Shows `image` at its natural size; the window's position is left alone.
    void setPicture(const QImage& image);
    // The same for a loaded picture; one in bands is decoded as it goes to the server, or
    // checked here and decoded again as it is painted. False, with the viewer unchanged and
    // the reason in `error`, when its bands turn out damaged. A picture in bands can be shown
    // once.
    bool setPicture(const picture::Picture& picture, QString* error = nullptr);
    // How the loader should deliver the pictures this viewer is given.
    picture::Delivery pictureDelivery() const;
    QSize pictureSize() const { return pictureSize_; }
    // Whether the display server holds the picture (then the viewer keeps no copy).
    bool pictureHeldByServer() const { return heldByServer_; }
    // Whether the viewer keeps the decoded picture, and how often it has read its file again.
    bool keepsDecodedPicture() const { return !picture_.isNull(); }
    int fileDecodes() const { return fileDecodes_; }

    QPaintEngine* paintEngine() const override;

Q_SIGNALS:
    // The picture could not be painted again: its file changed or went away since it was read.
    // The viewer shows nothing of it and tells this after the paint.
    void pictureLost(const QString& path, const QString& error);

protected:
    void paintEvent(QPaintEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void holdInServer(bool held);
    void paintFromFile(QPainter& painter, const QRect& area);

    QImage picture_; // empty while the server holds the picture, or once painted from a file
    std::optional<picture::PictureSource> source_; // where the painted picture reads again
    QSize pictureSize_;
    bool heldByServer_ = false;
    int fileDecodes_ = 0;
};

} // namespace zarvi
