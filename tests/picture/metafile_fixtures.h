#pragma once
// Tiny metafiles built byte by byte: a white background and one filled rectangle, so a test
// can check both the natural size and the colour where the rectangle lands.

#include <QByteArray>
#include <QRect>
#include <cstdint>

namespace fixtures {

inline void put16(QByteArray& out, int v) {
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}
inline void put32(QByteArray& out, qint64 v) {
    put16(out, int(v & 0xffff));
    put16(out, int((v >> 16) & 0xffff));
}
inline quint32 colorRef(int r, int g, int b) {
    return quint32(r | (g << 8) | (b << 16));
}

// Placeable WMF: logical units = pixels at `unitsPerInch` (96 gives a natural size equal to
// `size`). Draws `fill` over a white background with no outline.
// `origin` moves the whole drawing in logical units, as drawings cut from a larger page are.
inline QByteArray wmf(QSize size, QRect fill, quint32 colour, int unitsPerInch = 96,
                      QPoint origin = {}) {
    fill.translate(origin);
    QByteArray records;
    auto record = [&](int function, std::initializer_list<int> params) {
        put32(records, 3 + qint64(params.size()));
        put16(records, function);
        for (int p : params)
            put16(records, p);
    };
    record(0x020B, {origin.y(), origin.x()});      // SETWINDOWORG y, x
    record(0x020C, {size.height(), size.width()}); // SETWINDOWEXT y, x
    record(0x02FA, {5, 0, 0, 0, 0});               // CREATEPENINDIRECT null pen -> 0
    record(0x012D, {0});                           // SELECTOBJECT pen
    record(0x02FC, {0, 0xffff, 0x00ff, 0});        // CREATEBRUSHINDIRECT white -> 1
    record(0x012D, {1});                           // SELECTOBJECT
    record(0x041B, {origin.y() + size.height() + 1, origin.x() + size.width() + 1, origin.y(),
                    origin.x()});                                    // RECTANGLE b, r, t, l
    record(0x01F0, {1});                                             // DELETEOBJECT white brush
    record(0x02FC, {0, int(colour & 0xffff), int(colour >> 16), 0}); // CREATEBRUSH -> 1
    record(0x012D, {1});
    record(0x041B, {fill.bottom() + 1, fill.right() + 1, fill.top(), fill.left()});
    record(0x0000, {}); // EOF

    QByteArray out;
    // Placeable header, its checksum the XOR of its first ten 16-bit words.
    QByteArray placeable;
    put32(placeable, 0x9AC6CDD7);
    put16(placeable, 0);
    put16(placeable, origin.x());
    put16(placeable, origin.y());
    put16(placeable, origin.x() + size.width());
    put16(placeable, origin.y() + size.height());
    put16(placeable, unitsPerInch);
    put32(placeable, 0);
    quint16 sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum ^= quint16(quint8(placeable[i]) | (quint8(placeable[i + 1]) << 8));
    put16(placeable, sum);
    out += placeable;
    // Standard header: 9 words, then the records.
    put16(out, 1);
    put16(out, 9);
    put16(out, 0x0300);
    put32(out, 9 + records.size() / 2);
    put16(out, 2); // objects
    put32(out, 8); // largest record in words
    put16(out, 0);
    out += records;
    return out;
}

// EMF records, each a type, its length and 32-bit fields (or raw bytes after the type).
struct EmfRecords {
    QByteArray bytes;
    int count = 0;
    void add(int type, std::initializer_list<qint64> params) {
        put32(bytes, type);
        put32(bytes, 8 + 4 * qint64(params.size()));
        for (qint64 p : params)
            put32(bytes, p);
        ++count;
    }
    void addRaw(int type, const QByteArray& payload) {
        put32(bytes, type);
        put32(bytes, 8 + payload.size());
        bytes += payload;
        ++count;
    }
};

// An EMF file whose frame is `size` pixels at 96 DPI (one device unit a pixel) holding
// `records`, the closing record added.
inline QByteArray emfFile(QSize size, EmfRecords records, int handles = 3) {
    records.add(14, {0, 16, 20}); // EOF
    const int headerSize = 88;
    QByteArray out;
    put32(out, 1);
    put32(out, headerSize);
    put32(out, 0); // bounds, inclusive, device units
    put32(out, 0);
    put32(out, size.width() - 1);
    put32(out, size.height() - 1);
    // Frame in 0.01 mm: pixels at 96 DPI.
    put32(out, 0);
    put32(out, 0);
    put32(out, qRound(size.width() * 2540.0 / 96));
    put32(out, qRound(size.height() * 2540.0 / 96));
    put32(out, 0x464D4520);
    put32(out, 0x10000);
    put32(out, headerSize + records.bytes.size());
    put32(out, records.count + 1);
    put16(out, handles);
    put16(out, 0);
    put32(out, 0); // description
    put32(out, 0);
    put32(out, 0);    // palette entries
    put32(out, 1920); // reference device, pixels: 96 DPI
    put32(out, 1080);
    put32(out, 508); // and millimetres
    put32(out, 286);
    out += records.bytes;
    return out;
}

// EMF whose frame is `size` pixels at 96 DPI; draws `fill` over a white background.
inline QByteArray emf(QSize size, QRect fill, quint32 colour) {
    EmfRecords r;
    r.add(37, {0x80000008});                       // SELECTOBJECT stock NULL_PEN
    r.add(39, {1, 0, colorRef(255, 255, 255), 0}); // CREATEBRUSHINDIRECT 1 solid white
    r.add(37, {1});
    r.add(43, {0, 0, size.width(), size.height()}); // RECTANGLE
    r.add(39, {2, 0, colour, 0});
    r.add(37, {2});
    r.add(43, {fill.left(), fill.top(), fill.right() + 1, fill.bottom() + 1});
    return emfFile(size, r);
}

} // namespace fixtures
