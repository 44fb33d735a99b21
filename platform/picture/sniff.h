#pragma once
// Recognising a picture file's format from its first bytes.

#include <QByteArray>
#include <QString>

namespace zarvi::picture {

enum class Format {
    Unknown,
    Bmp,
    PackedDib,
    Gif,
    Jpeg,
    Icon,
    Cursor,
    Wmf,
    Emf,
    Png,
    WebP,
    Tiff,
    Tga,
    Xpm,
    Svg
};

// The format the content announces. A bitmap without its 14-byte file header (PackedDib) is
// only taken for one when `suffix` (lower case, no dot) is "dib" or "bmp", because its
// header size field alone is a weak signature. A Targa file has no signature at all and an
// SVG file may put its <svg> element far down, so those two need their suffix ("tga",
// "svg") as well as a header that fits.
Format sniffFormat(const QByteArray& head, const QString& suffix);

// A packed DIB (BITMAPINFOHEADER, palette, pixels) with the BMP file header put in front,
// or an empty array when its header does not add up.
QByteArray bmpFromPackedDib(const QByteArray& dib);

} // namespace zarvi::picture
