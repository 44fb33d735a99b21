#include "tests/mci/corpus_mutator.h"

#include <array>

namespace corpus {
namespace {

constexpr int kHeader = 64; // bytes counted as the header of every kind

// Chunk ids whose 32-bit size follows them (RIFF, IFF, MIDI, AU's data offset and size).
constexpr std::array kSizeAfter{"RIFF", "fmt ", "data", "LIST", "avih", "strh", "strf", "movi",
                                "idx1", "FORM", "COMM", "SSND", "FVER", "MThd", "MTrk", ".snd"};
// QuickTime atoms, whose 32-bit size comes before their type.
constexpr std::array kSizeBefore{"moov", "mdat", "trak", "mvhd", "tkhd", "mdia",
                                 "minf", "stbl", "stsz", "stco", "stsd", "ftyp"};
constexpr std::array<quint32, 5> kHugeSizes{0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFF0,
                                            0x00FFFFFF};

int below(std::mt19937& rng, int n) {
    return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng);
}

void put32(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4 && at + i < bytes.size(); ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

void flipBits(QByteArray& bytes, qsizetype from, qsizetype to, int count, std::mt19937& rng) {
    if (to <= from) return;
    for (int i = 0; i < count; ++i)
        bytes[from + below(rng, int(to - from))] ^= char(1 << below(rng, 8));
}

// Offsets of the size fields of the chunks the file holds.
QList<qsizetype> sizeFields(const QByteArray& bytes) {
    QList<qsizetype> at;
    for (const char* id : kSizeAfter)
        for (qsizetype i = bytes.indexOf(id); i >= 0; i = bytes.indexOf(id, i + 1))
            if (i + 8 <= bytes.size()) at << i + 4;
    for (const char* id : kSizeBefore)
        for (qsizetype i = bytes.indexOf(id); i >= 0; i = bytes.indexOf(id, i + 1))
            if (i >= 4) at << i - 4;
    return at;
}

// A size field of a chunk, or a 4-byte field of the header when the file has no chunks.
qsizetype someField(const QByteArray& bytes, std::mt19937& rng) {
    const QList<qsizetype> fields = sizeFields(bytes);
    if (!fields.isEmpty()) return fields[below(rng, int(fields.size()))];
    return below(rng, int(std::min<qsizetype>(kHeader, bytes.size())) - 3);
}

} // namespace

Mutant mutate(const QByteArray& original, const QString& extension, int index, std::mt19937& rng,
              const QStringList& otherExtensions) {
    Mutant m{original, {}, extension};
    QByteArray& b = m.bytes;
    const int n = int(b.size());
    const int head = std::min(kHeader, n);
    switch (index % 12) {
    case 0: {
        const int keep = below(rng, head + 1);
        b.truncate(keep);
        m.how = QStringLiteral("cut-head@%1").arg(keep);
        break;
    }
    case 1: {
        const int keep = head + below(rng, n - head);
        b.truncate(keep);
        m.how = QStringLiteral("cut-body@%1").arg(keep);
        break;
    }
    case 2:
        flipBits(b, 0, head, 1 + below(rng, 4), rng);
        m.how = "flip-head";
        break;
    case 3:
        flipBits(b, head, n, 1 + below(rng, 8), rng);
        m.how = "flip-body";
        break;
    case 4: {
        const qsizetype at = someField(b, rng);
        put32(b, at, 0);
        m.how = QStringLiteral("size-zero@%1").arg(at);
        break;
    }
    case 5: {
        const qsizetype at = someField(b, rng);
        put32(b, at, kHugeSizes[below(rng, int(kHugeSizes.size()))]);
        m.how = QStringLiteral("size-huge@%1").arg(at);
        break;
    }
    case 6: {
        // A 16-bit field of the header (format tag, channels, bits, division...).
        const int at = below(rng, head / 2) * 2;
        const quint32 value = std::array<quint32, 3>{0, 0xFFFF, 0x8000}[below(rng, 3)];
        if (at + 1 < n) b[at] = char(value & 0xFF), b[at + 1] = char(value >> 8);
        m.how = QStringLiteral("field16@%1=%2").arg(at).arg(value);
        break;
    }
    case 7: {
        const int at = below(rng, head / 4) * 4;
        put32(b, at, below(rng, 2) ? 0 : 0xFFFFFFFF);
        m.how = QStringLiteral("field32@%1").arg(at);
        break;
    }
    case 8: {
        const int from = below(rng, n), length = 1 + below(rng, std::min(256, n - from));
        for (int i = from; i < from + length && i < n; ++i)
            b[i] = char(below(rng, 256));
        m.how = QStringLiteral("shred@%1+%2").arg(from).arg(length);
        break;
    }
    case 9:
        flipBits(b, 0, n, 1 + n / 64, rng);
        m.how = "flip-many";
        break;
    case 10: {
        // A span dropped or repeated: every later chunk lands where the sizes do not say.
        const int from = below(rng, n), length = 1 + below(rng, std::min(64, n - from));
        if (below(rng, 2))
            b.remove(from, length), m.how = QStringLiteral("drop@%1+%2").arg(from).arg(length);
        else
            b.insert(from, b.mid(from, length)),
                m.how = QStringLiteral("repeat@%1+%2").arg(from).arg(length);
        break;
    }
    default:
        if (below(rng, 2)) flipBits(b, 0, head, 1, rng);
        m.extension = otherExtensions[below(rng, int(otherExtensions.size()))];
        m.how = "named-" + m.extension;
        break;
    }
    return m;
}

} // namespace corpus
