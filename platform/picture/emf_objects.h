#pragma once
// The pieces of an enhanced metafile that outlive one record: the bounded view of a record,
// and the pens, brushes, fonts and device-independent bitmaps that records create.

#include <QBrush>
#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QString>
#include <QtEndian>
#include <cstring>
#include <optional>
#include <variant>

namespace zarvi::picture::emf {

// One record, type and size included. Every read is checked against the record's size: a
// field past its end reads as zero, and `has` tells the caller beforehand.
class Record {
public:
    explicit Record(QByteArrayView bytes) : bytes_(bytes) {}
    qsizetype size() const { return bytes_.size(); }
    bool has(qint64 bytes) const { return bytes >= 0 && bytes <= bytes_.size(); }
    bool holds(qint64 at, qint64 bytes) const {
        return at >= 0 && bytes >= 0 && at <= bytes_.size() && bytes <= bytes_.size() - at;
    }
    quint32 type() const { return u32(0); }
    quint32 u32(qsizetype at) const {
        return holds(at, 4) ? qFromLittleEndian<quint32>(bytes_.data() + at) : 0;
    }
    qint32 i32(qsizetype at) const { return qint32(u32(at)); }
    qint16 i16(qsizetype at) const {
        return holds(at, 2) ? qFromLittleEndian<qint16>(bytes_.data() + at) : 0;
    }
    quint8 u8(qsizetype at) const { return holds(at, 1) ? quint8(bytes_[at]) : 0; }
    float f32(qsizetype at) const {
        const quint32 bits = u32(at);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QByteArrayView slice(qint64 at, qint64 bytes) const {
        return holds(at, bytes) ? bytes_.sliced(at, bytes) : QByteArrayView();
    }

private:
    QByteArrayView bytes_;
};

// A COLORREF: red, green and blue bytes.
inline QColor colorRef(quint32 v) {
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

struct LogPen {
    Qt::PenStyle style = Qt::SolidLine;
    QColor colour = Qt::black;
    double width = 0; // logical units; 0 is the thinnest line the device draws
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
};

struct LogFont {
    double height = 0;  // logical units; negative: the character height, positive: the cell's
    int escapement = 0; // tenths of a degree, counterclockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString face;
};

using Object = std::variant<std::monostate, LogPen, QBrush, LogFont>;

// CREATEPEN, EXTCREATEPEN, CREATEBRUSHINDIRECT, CREATEDIBPATTERNBRUSHPT, CREATEMONOBRUSH and
// EXTCREATEFONTINDIRECTW; nullopt for a record too short for its fields.
std::optional<LogPen> createPen(const Record& r);
std::optional<LogPen> extCreatePen(const Record& r);
std::optional<QBrush> createBrush(const Record& r);
std::optional<QBrush> createPatternBrush(const Record& r);
std::optional<LogFont> createFont(const Record& r);

// The stock objects GetStockObject hands out, by their number (the handle less its top bit).
Object stockObject(quint32 number);

// A device-independent bitmap whose header (BITMAPINFO) and bits lie at the given offsets of
// the record. A null image when either runs past the record, the header is not one GDI
// writes, or the bits are fewer than the header's rows need.
QImage decodeDib(const Record& r, quint32 offHeader, quint32 headerBytes, quint32 offBits,
                 quint32 bitsBytes);

} // namespace zarvi::picture::emf
