#include "platform/picture/emf_objects.h"

#include <QBuffer>
#include <QImageReader>

namespace zarvi::picture::emf {

namespace {

constexpr int kMaxDibSide = 16384;
constexpr qint64 kMaxDibPixels = qint64(8192) * 8192;

Qt::PenStyle penStyle(quint32 style) {
    switch (style & 0x0f) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    case 5:
        return Qt::NoPen;
    case 7: // a style of the writer's own dashes: near enough as dashes
        return Qt::DashLine;
    default: // solid, inside frame, alternate
        return Qt::SolidLine;
    }
}

Qt::PenCapStyle penCap(quint32 style) {
    switch (style & 0x0f00) {
    case 0x100:
        return Qt::SquareCap;
    case 0x200:
        return Qt::FlatCap;
    default:
        return Qt::RoundCap;
    }
}

Qt::PenJoinStyle penJoin(quint32 style) {
    switch (style & 0xf000) {
    case 0x1000:
        return Qt::BevelJoin;
    case 0x2000:
        return Qt::MiterJoin;
    default:
        return Qt::RoundJoin;
    }
}

QBrush logBrush(quint32 style, quint32 colour, quint32 hatch) {
    switch (style) {
    case 1: // BS_NULL
        return QBrush(Qt::NoBrush);
    case 2: { // BS_HATCHED
        static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                      Qt::FDiagPattern, Qt::BDiagPattern,
                                                      Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(colorRef(colour), hatch < 6 ? kHatches[hatch] : Qt::SolidPattern);
    }
    default: // BS_SOLID, and the pattern styles whose bitmap this record does not carry
        return QBrush(colorRef(colour));
    }
}

void put32(QByteArray& out, quint32 v) {
    char bytes[4];
    qToLittleEndian(v, bytes);
    out.append(bytes, 4);
}

} // namespace

std::optional<LogPen> createPen(const Record& r) {
    if (!r.has(28)) return std::nullopt;
    const quint32 style = r.u32(12);
    return LogPen{penStyle(style), colorRef(r.u32(24)), double(r.i32(16)), penCap(style),
                  penJoin(style)};
}

std::optional<LogPen> extCreatePen(const Record& r) {
    if (!r.has(52)) return std::nullopt;
    const quint32 style = r.u32(28);
    LogPen pen{penStyle(style), colorRef(r.u32(40)), double(r.u32(32)), penCap(style),
               penJoin(style)};
    if ((style & 0x000f0000) == 0) pen.width = 0; // PS_COSMETIC: one device pixel
    if (r.u32(36) == 1) pen.style = Qt::NoPen;    // drawn with the null brush
    return pen;
}

std::optional<QBrush> createBrush(const Record& r) {
    if (!r.has(24)) return std::nullopt;
    return logBrush(r.u32(12), r.u32(16), r.u32(20));
}

std::optional<QBrush> createPatternBrush(const Record& r) {
    if (!r.has(32)) return std::nullopt;
    const QImage pattern = decodeDib(r, r.u32(16), r.u32(20), r.u32(24), r.u32(28));
    if (pattern.isNull()) return QBrush(Qt::black);
    return QBrush(pattern);
}

std::optional<LogFont> createFont(const Record& r) {
    // The LOGFONTW begins after the object index: 5 longs, 8 bytes, a 32-character face.
    if (!r.has(12 + 92)) return std::nullopt;
    LogFont font;
    font.height = r.i32(12);
    font.escapement = r.i32(20);
    const qint32 weight = r.i32(28);
    font.weight = weight >= 1 && weight <= 1000 ? weight : 400;
    font.italic = r.u8(32) != 0;
    font.underline = r.u8(33) != 0;
    font.strikeOut = r.u8(34) != 0;
    for (int i = 0; i < 32; ++i) {
        const char16_t c = char16_t(r.i16(40 + 2 * i));
        if (c == 0) break;
        font.face += QChar(c);
    }
    return font;
}

Object stockObject(quint32 number) {
    switch (number) {
    case 0:
    case 18: // DC_BRUSH, white until the writer sets it
        return QBrush(Qt::white);
    case 1:
        return QBrush(QColor(0xc0, 0xc0, 0xc0));
    case 2:
        return QBrush(QColor(0x80, 0x80, 0x80));
    case 3:
        return QBrush(QColor(0x40, 0x40, 0x40));
    case 4:
        return QBrush(Qt::black);
    case 5:
        return QBrush(Qt::NoBrush);
    case 6:
        return LogPen{Qt::SolidLine, Qt::white};
    case 7:
    case 19: // DC_PEN
        return LogPen{};
    case 8:
        return LogPen{Qt::NoPen};
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:
        return LogFont{};
    default:
        return std::monostate{};
    }
}

QImage decodeDib(const Record& r, quint32 offHeader, quint32 headerBytes, quint32 offBits,
                 quint32 bitsBytes) {
    const QByteArrayView header = r.slice(offHeader, headerBytes);
    const QByteArrayView bits = r.slice(offBits, bitsBytes);
    if (header.size() < 12 || bits.isEmpty()) return {};
    const Record h(header);
    const quint32 size = h.u32(0);
    qint64 width, height;
    quint32 bitCount, compression = 0, coloursUsed = 0, entryBytes = 4;
    if (size == 12) { // BITMAPCOREHEADER
        width = h.i16(4);
        height = h.i16(6);
        bitCount = quint16(h.i16(10));
        entryBytes = 3;
    } else if (size >= 40 && size <= quint32(header.size())) {
        width = h.i32(4);
        height = h.i32(8);
        bitCount = quint16(h.i16(14));
        compression = h.u32(16);
        coloursUsed = h.u32(32);
    } else {
        return {};
    }
    const qint64 rows = height < 0 ? -height : height;
    if (width <= 0 || rows <= 0 || width > kMaxDibSide || rows > kMaxDibSide ||
        width * rows > kMaxDibPixels)
        return {};
    if (compression == 4 || compression == 5) // the bits are a whole JPEG or PNG file
        return QImage::fromData(bits);
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return {};
    qint64 tableBytes = 0;
    if (bitCount <= 8)
        tableBytes =
            qint64(coloursUsed ? qMin<quint32>(coloursUsed, 1u << bitCount) : 1u << bitCount) *
            entryBytes;
    else if (compression == 3 && size == 40)
        tableBytes = 12; // the three colour masks
    if (size + tableBytes > header.size()) return {};
    if (compression == 0 || compression == 3) {
        const qint64 stride = (width * bitCount + 31) / 32 * 4;
        if (stride * rows > bits.size()) return {};
    } else if (compression != 1 && compression != 2) {
        return {};
    }
    // Qt's BMP reader decodes every form above, run-length ones included, from a file
    // assembled here: file header, the bitmap's own header and colours, then the bits.
    QByteArray file("BM");
    put32(file, quint32(14 + header.size() + bits.size()));
    put32(file, 0);
    put32(file, quint32(14 + header.size()));
    file.append(header.data(), header.size());
    file.append(bits.data(), bits.size());
    QBuffer buffer(&file);
    QImageReader reader(&buffer, "bmp");
    return reader.read();
}

} // namespace zarvi::picture::emf
