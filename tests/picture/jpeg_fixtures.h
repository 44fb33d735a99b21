#pragma once
// JPEG files for the tests of the band reader and of the viewer, made with Qt's writer and
// then changed where a test needs a tag or a fault.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace fixtures {

// Smooth colours that change along both axes, as in a photograph, so that each part of the
// decoder (colour conversion, up-sampling of the chroma, the last partial block) shows.
inline QImage photo(QSize size, QImage::Format format = QImage::Format_RGB32) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(
                x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), (x * y * 7) % 256));
    return image.convertToFormat(format);
}

inline QByteArray jpeg(const QImage& image, int quality, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image) ? bytes : QByteArray();
}

// The JPEG with an Exif segment after its start marker whose one tag, Orientation, says
// "turn a quarter to the right" (6), as a camera held upright writes it.
inline QByteArray withOrientationTag(const QByteArray& jpeg) {
    static const QByteArray kExif("\xFF\xE1\x00\x22"
                                  "Exif\0\0"
                                  "II*\0\x08\0\0\0"
                                  "\x01\0"
                                  "\x12\x01\x03\0\x01\0\0\0\x06\0\0\0"
                                  "\0\0\0\0",
                                  36);
    return jpeg.left(2) + kExif + jpeg.mid(2);
}

// A progressive JPEG whose second scan asks for coefficients past the last (63): its header
// reads, the decoding fails.
inline QByteArray withBadSecondScan(const QByteArray& progressive) {
    QByteArray bytes = progressive;
    const qsizetype first = bytes.indexOf("\xFF\xDA");
    const qsizetype second = bytes.indexOf("\xFF\xDA", first + 2);
    if (first < 0 || second < 0) return {};
    const int components = quint8(bytes[second + 4]);
    bytes[second + 5 + 2 * components + 1] = char(0xff); // the scan's last coefficient
    return bytes;
}

} // namespace fixtures
