#pragma once
// The image viewer: a small fixed tool window owned by the main window that shows one picture
// unscaled at its top-left corner, its client area exactly the picture's natural size.
// Esc hides it; it is never destroyed while its owner lives.
//
// The picture is held once. Under X11 that one copy is the window's background in the X
// server, which repaints the window by itself: the viewer keeps no pixels and Qt allocates no
// window buffer for it. Elsewhere (Wayland, a window the server cannot take it for) the viewer
// keeps the picture and paints it.

#include <QImage>
#include <QWidget>

#include "platform/picture/picture.h"

namespace zarvi {

class FrmImage : public QWidget {
    Q_OBJECT
public:
    explicit FrmImage(QWidget* owner);

    // Shows `image` at its natural size; the window's position is left alone.
    void setPicture(const QImage& image);
    // The same for a loaded picture; one in bands is decoded as it goes to the server (or
    // whole where the viewer keeps it). False, with the viewer unchanged and the reason in
    // `error`, when its bands turn out damaged. A picture in bands can be shown once.
    bool setPicture(const picture::Picture& picture, QString* error = nullptr);
    // How the loader should deliver the pictures this viewer is given.
    picture::Delivery pictureDelivery() const;
    QSize pictureSize() const { return pictureSize_; }
    // Whether the display server holds the picture (then the viewer keeps no copy).
    bool pictureHeldByServer() const { return heldByServer_; }

    QPaintEngine* paintEngine() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void holdInServer(bool held);

    QImage picture_; // empty while the server holds the picture
    QSize pictureSize_;
    bool heldByServer_ = false;
};

} // namespace zarvi
