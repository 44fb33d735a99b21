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

namespace zarvi {

class FrmImage : public QWidget {
    Q_OBJECT
public:
    explicit FrmImage(QWidget* owner);

    // Shows `image` at its natural size; the window's position is left alone.
    void setPicture(const QImage& image);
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
