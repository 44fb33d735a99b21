#pragma once
// Recognising a picture file's format from its first bytes.

#include <QByteArray>
#include <QString>

namespace zarvi::picture {

enum class Format { Unknown, Bmp, PackedDib, Gif, Jpeg, Icon, Cursor, Wmf, Emf };

// The format the content announces. A bitmap without its 14-byte file header (PackedDib) is
// only taken for one when `suffix` (lower case, no dot) is "dib" or "bmp", because its
// header size field alone is a weak signature.
Format sniffFormat(const QByteArray& head, const QString& suffix);

// A packed DIB (BITMAPINFOHEADER, palette, pixels) with the BMP file header put in front,
// or an empty array when its header does not add up.
QByteArray bmpFromPackedDib(const QByteArray& dib);

} // namespace zarvi::picture
