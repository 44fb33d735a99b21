#pragma once
// Pictures for the tests of the image viewer on a real display server, and what the viewer
// painted before the server or Qt's window buffer held its pictures.

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace fixtures {

// The window's colour, the picture over it at the top-left corner.
inline QImage painted(const QImage& picture, const QColor& window) {
    QImage expected(picture.size(), QImage::Format_RGB32);
    expected.fill(window);
    QPainter painter(&expected);
    painter.drawImage(QPoint(0, 0), picture);
    return expected;
}

inline QImage gradient(QSize size, QImage::Format format) {
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba(x % 256, y % 256, (x * y) % 256, (x + y) % 256));
    return image.convertToFormat(format);
}

inline QString write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

} // namespace fixtures
