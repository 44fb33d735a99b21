#include "platform/picture/sniff.h"

#include <QtEndian>
#include <cstring>

namespace zarvi::picture {
namespace {

quint16 u16(const QByteArray& bytes, qsizetype at) {
    return at + 2 <= bytes.size() ? qFromLittleEndian<quint16>(bytes.constData() + at) : 0;
}
quint32 u32(const QByteArray& bytes, qsizetype at) {
    return at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.constData() + at) : 0;
}

bool isPackedDib(const QByteArray& head) {
    const quint32 headerSize = u32(head, 0);
    const bool knownHeader = headerSize == 12 || headerSize == 40 || headerSize == 52 ||
                             headerSize == 56 || headerSize == 108 || headerSize == 124;
    if (!knownHeader) return false;
    const quint16 planes = headerSize == 12 ? u16(head, 8) : u16(head, 12);
    return planes == 1;
}

// Colour-map type 0 or 1 and one of the image types Qt's reader knows (colour-mapped, true
// colour or grey, plain or run-length encoded).
bool isTga(const QByteArray& head) {
    if (head.size() < 18) return false;
    const int mapType = quint8(head[1]), imageType = quint8(head[2]);
    const bool knownType = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 ||
                           imageType == 10 || imageType == 11;
    return mapType <= 1 && knownType && u16(head, 12) > 0 && u16(head, 14) > 0;
}

// Text that starts with markup, after a byte-order mark and blanks.
bool startsWithMarkup(const QByteArray& head) {
    qsizetype i = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < head.size() &&
           (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
        ++i;
    return i < head.size() && head[i] == '<';
}

} // namespace

Format sniffFormat(const QByteArray& head, const QString& suffix) {
    if (head.startsWith("BM")) return Format::Bmp;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a")) return Format::Gif;
    if (head.startsWith("\xFF\xD8\xFF")) return Format::Jpeg;
    if (u16(head, 0) == 0 && u16(head, 4) > 0) {
        if (u16(head, 2) == 1) return Format::Icon;
        if (u16(head, 2) == 2) return Format::Cursor;
    }
    if (u32(head, 0) == 0x9AC6CDD7u) return Format::Wmf; // placeable metafile
    const quint16 wmfType = u16(head, 0);
    const quint16 wmfVersion = u16(head, 4);
    if ((wmfType == 1 || wmfType == 2) && u16(head, 2) == 9 &&
        (wmfVersion == 0x0100 || wmfVersion == 0x0300))
        return Format::Wmf;
    if (u32(head, 0) == 1 && u32(head, 40) == 0x464D4520u) return Format::Emf; // " EMF"
    if (head.startsWith("\x89PNG\r\n\x1A\n")) return Format::Png;
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP") return Format::WebP;
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return Format::Tiff;
    if (head.startsWith("/* XPM */")) return Format::Xpm;
    if ((suffix == "dib" || suffix == "bmp") && isPackedDib(head)) return Format::PackedDib;
    if (suffix == "tga" && isTga(head)) return Format::Tga;
    if (suffix == "svg" && startsWithMarkup(head)) return Format::Svg;
    return Format::Unknown;
}

QByteArray bmpFromPackedDib(const QByteArray& dib) {
    const quint32 headerSize = u32(dib, 0);
    if (headerSize < 12 || headerSize > quint32(dib.size())) return {};
    quint32 bitCount = 0, compression = 0, colorsUsed = 0;
    if (headerSize == 12) {
        bitCount = u16(dib, 10);
    } else {
        bitCount = u16(dib, 14);
        compression = u32(dib, 16);
        colorsUsed = u32(dib, 32);
    }
    if (bitCount == 0 || bitCount > 32) return {};
    const quint32 entrySize = headerSize == 12 ? 3 : 4;
    quint32 paletteEntries = colorsUsed;
    if (paletteEntries == 0 && bitCount <= 8) paletteEntries = 1u << bitCount;
    if (paletteEntries > 256) return {};
    // BI_BITFIELDS with the small header keeps its three masks after it.
    const quint32 masks = (headerSize == 40 && compression == 3) ? 12 : 0;
    const quint64 pixelsAt = 14ull + headerSize + masks + quint64(paletteEntries) * entrySize;
    const quint64 total = 14ull + quint64(dib.size());
    if (pixelsAt > total) return {};

    QByteArray out(14, '\0');
    out[0] = 'B';
    out[1] = 'M';
    qToLittleEndian<quint32>(quint32(total), out.data() + 2);
    qToLittleEndian<quint32>(quint32(pixelsAt), out.data() + 10);
    out += dib;
    return out;
}

} // namespace zarvi::picture
