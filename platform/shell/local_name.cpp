#include "platform/shell/local_name.h"

#include <QMimeData>

namespace zarvi::shell {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool isEscapedByte(char16_t c) {
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
}

// Length of the valid UTF-8 sequence at p (no overlong forms, no surrogates, nothing above
// U+10FFFF), or 0 when the bytes there are not one.
int sequenceLength(const unsigned char* p, qsizetype left) {
    const unsigned char b = p[0];
    if (b < 0x80) return 1;
    int n = 0;
    char32_t min = 0, c = 0;
    if ((b & 0xE0) == 0xC0) {
        n = 2, min = 0x80, c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3, min = 0x800, c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4, min = 0x10000, c = b & 0x07;
    } else {
        return 0;
    }
    if (left < n) return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return n;
}

} // namespace

QString decodeLocalName(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const int n = sequenceLength(p + i, size - i);
        if (n == 0) break;
        i += n;
    }
    if (i == size) return QString::fromUtf8(bytes); // the common case: valid throughout

    QString out = QString::fromUtf8(bytes.first(i));
    qsizetype runStart = i;
    auto flushRun = [&](qsizetype end) {
        if (end > runStart) out += QString::fromUtf8(bytes.sliced(runStart, end - runStart));
    };
    while (i < size) {
        const int n = sequenceLength(p + i, size - i);
        if (n > 0) {
            i += n;
            continue;
        }
        flushRun(i);
        out += QChar(char16_t(kEscapeBase + p[i]));
        runStart = ++i;
    }
    flushRun(size);
    return out;
}

QByteArray encodeLocalName(QStringView name) {
    QByteArray out;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // A low surrogate that completes a pair is text, not a kept byte.
        if (!isEscapedByte(c) || (i > 0 && name[i - 1].isHighSurrogate())) continue;
        out += name.sliced(runStart, i - runStart).toUtf8();
        out += char(c - kEscapeBase);
        runStart = i + 1;
    }
    if (runStart == 0) return name.toUtf8(); // the common case: nothing kept
    out += name.sliced(runStart).toUtf8();
    return out;
}

QString readableName(QStringView name) {
    QString out = name.toString();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        if (!isEscapedByte(c) || (i > 0 && out[i - 1].isHighSurrogate())) continue;
        const char16_t byte = c - kEscapeBase;
        out[i] = byte >= 0xA0 ? QChar(byte) : QChar(QChar::ReplacementCharacter);
    }
    return out;
}

QString readableLine(QStringView name) {
    QString out = readableName(name);
    for (QChar& c : out) {
        if (c.unicode() < 0x20)
            c = QChar(char16_t(0x2400 + c.unicode())); // the Control Pictures block
        else if (c.unicode() == 0x7F)
            c = QChar(char16_t(0x2421));
    }
    return out;
}

QByteArray fileUri(QStringView path) {
    return "file://" + encodeLocalName(path).toPercentEncoding("/");
}

QMimeData* pathForClipboard(const QString& path) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), fileUri(path) + "\r\n");
    data->setText(readableName(path));
    return data;
}

} // namespace zarvi::shell
