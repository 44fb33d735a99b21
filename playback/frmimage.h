#pragma once
// The image viewer: a small fixed tool window owned by the main window that shows one picture
// unscaled at its top-left corner, its client area exactly the picture's natural size.
// Esc hides it; it is never destroyed while its owner lives.

#include <QImage>
#include <QWidget>

namespace zarvi {

class FrmImage : public QWidget {
    Q_OBJECT
public:
    explicit FrmImage(QWidget* owner);

    // Shows `image` at its natural size; the window's position is left alone.
    void setPicture(const QImage& image);
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QImage picture_;
};

} // namespace zarvi
