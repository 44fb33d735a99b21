// Text and bitmap records of the metafile player.
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <cmath>

#include "platform/picture/emf_player.h"

namespace zarvi::picture::emf {

namespace {

enum : quint32 { kBitBlt = 76, kStretchBlt = 77 };

constexpr quint32 kTextUpdatesPosition = 1;  // TA_UPDATECP
constexpr quint32 kOpaqueRectangle = 2;      // ETO_OPAQUE
constexpr quint32 kClippedText = 4;          // ETO_CLIPPED
constexpr quint32 kVerticalSpacing = 0x2000; // ETO_PDY: the spacing array holds x,y pairs
constexpr double kDefaultFontPixels = 16;

QFont qtFont(const LogFont& f, double pixels) {
    QFont font;
    if (!f.face.isEmpty()) font.setFamily(f.face);
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setWeight(QFont::Weight(std::clamp(f.weight, 1, 1000)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

// The em size, in logical units, of a font whose LOGFONT height is `height`: a negative height
// is the character height itself, a positive one the whole cell (ascent and descent).
double emHeight(const LogFont& f) {
    if (f.height < 0) return -f.height;
    QFont probe = qtFont(f, 100);
    const QFontMetricsF m(probe);
    const double cell = m.ascent() + m.descent();
    return cell > 0 ? f.height * 100 / cell : f.height;
}

QRectF logicalBox(const Record& r, qsizetype at) {
    return QRectF(QPointF(r.i32(at), r.i32(at + 4)), QPointF(r.i32(at + 8), r.i32(at + 12)))
        .normalized();
}

} // namespace

void Player::text(const Record& r, bool wide) {
    // EMR_EXTTEXTOUT: bounds, graphics mode, two scales, then the EMRTEXT at 36.
    if (!r.has(76)) return;
    // Fonts are a GUI application's; without one there is no text to draw.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    const quint32 count = r.u32(44), offString = r.u32(48), options = r.u32(52);
    const quint32 offDx = r.u32(72);
    if (count == 0 || !r.holds(offString, qint64(count) * (wide ? 2 : 1))) return;
    QString s;
    s.reserve(qsizetype(count));
    for (quint32 i = 0; i < count; ++i)
        s += wide ? QChar(char16_t(r.i16(offString + 2 * qsizetype(i))))
                  : QChar::fromLatin1(char(r.u8(offString + qsizetype(i))));
    QList<double> advances;
    const int dxStep = (options & kVerticalSpacing) ? 8 : 4;
    if (offDx != 0 && r.holds(offDx, qint64(count) * dxStep))
        for (quint32 i = 0; i < count; ++i)
            advances << r.i32(offDx + qsizetype(i) * dxStep);

    const QTransform t = toImage();
    if (!finite(t)) return;
    const double scaleX = std::hypot(t.m11(), t.m12());
    const double scaleY = std::hypot(t.m21(), t.m22());
    const LogFont& lf = state_.font;
    const double pixels = lf.height == 0 ? kDefaultFontPixels : emHeight(lf) * scaleY;
    if (!(pixels >= 0.5) || pixels > 10000) return;
    const QFont font = qtFont(lf, pixels);
    const QFontMetricsF metrics(font);
    double width = 0;
    if (advances.isEmpty())
        width = metrics.horizontalAdvance(s);
    else
        for (double a : advances)
            width += a * scaleX;

    const bool fromPosition = state_.textAlign & kTextUpdatesPosition;
    const QPointF reference = fromPosition ? state_.position : QPointF(r.i32(36), r.i32(40));
    applyClip();
    painter_.save();
    const QRectF rectangle = logicalBox(r, 56);
    if (options & (kOpaqueRectangle | kClippedText)) {
        QPainterPath area;
        area.addRect(rectangle);
        area = t.map(area);
        if (options & kOpaqueRectangle) painter_.fillPath(area, state_.backgroundColour);
        if (options & kClippedText) painter_.setClipPath(area, Qt::IntersectClip);
    }
    painter_.translate(t.map(reference));
    painter_.rotate(std::atan2(t.m12(), t.m11()) * 180 / M_PI - lf.escapement / 10.0);
    painter_.setFont(font);
    double x = 0, y = 0;
    switch (state_.textAlign & 6) {
    case 2: // TA_RIGHT
        x = -width;
        break;
    case 6: // TA_CENTER
        x = -width / 2;
        break;
    }
    switch (state_.textAlign & 24) {
    case 0: // TA_TOP
        y = metrics.ascent();
        break;
    case 8: // TA_BOTTOM
        y = -metrics.descent();
        break;
    }
    if (state_.opaqueBackground)
        painter_.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()),
                          state_.backgroundColour);
    painter_.setPen(state_.textColour);
    if (advances.isEmpty()) {
        painter_.drawText(QPointF(x, y), s);
    } else {
        for (qsizetype i = 0; i < s.size(); ++i) {
            painter_.drawText(QPointF(x, y), QString(s[i]));
            x += advances[i] * scaleX;
        }
    }
    painter_.restore();
    if (fromPosition && scaleX > 0) state_.position.rx() += width / scaleX;
}

void Player::bitmap(const Record& r, quint32 type) {
    const qint64 fixed = type == kBitBlt ? 100 : type == kStretchBlt ? 108 : 80;
    if (!r.has(fixed)) return;
    QRectF dest, source;
    quint32 rop, offHeader, headerBytes, offBits, bitsBytes;
    if (type == kBitBlt || type == kStretchBlt) {
        dest = QRectF(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
        rop = r.u32(40);
        source = QRectF(r.i32(44), r.i32(48), dest.width(), dest.height());
        if (type == kStretchBlt) source.setSize(QSizeF(r.i32(100), r.i32(104)));
        offHeader = r.u32(84), headerBytes = r.u32(88), offBits = r.u32(92), bitsBytes = r.u32(96);
    } else { // STRETCHDIBITS
        dest = QRectF(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
        source = QRectF(r.i32(32), r.i32(36), r.i32(40), r.i32(44));
        offHeader = r.u32(48), headerBytes = r.u32(52), offBits = r.u32(56), bitsBytes = r.u32(60);
        rop = r.u32(68);
    }
    const QTransform t = toImage();
    if (!finite(t) || dest.width() == 0 || dest.height() == 0) return;
    applyClip();
    if (headerBytes == 0) { // no source bitmap: the raster operation alone fills the area
        QPainterPath area;
        area.addRect(dest.normalized());
        area = t.map(area);
        if (rop == 0x00000042)
            painter_.fillPath(area, Qt::black); // BLACKNESS
        else if (rop == 0x00ff0062)
            painter_.fillPath(area, Qt::white); // WHITENESS
        else if (rop == 0x00f00021)
            painter_.fillPath(area, state_.brush); // PATCOPY
        return;
    }
    const QImage image = decodeDib(r, offHeader, headerBytes, offBits, bitsBytes);
    if (image.isNull() || source.width() == 0 || source.height() == 0) return;
    // StretchDIBits counts a bottom-up bitmap's source rows from its lowest row.
    const Record header(r.slice(offHeader, headerBytes));
    const bool bottomUp = header.u32(0) == 12 ? true : header.i32(8) > 0;
    if (type != kBitBlt && type != kStretchBlt && bottomUp)
        source.moveTop(image.height() - source.top() - source.height());
    const QTransform placed =
        QTransform::fromTranslate(-source.x(), -source.y()) *
        QTransform::fromScale(dest.width() / source.width(), dest.height() / source.height()) *
        QTransform::fromTranslate(dest.x(), dest.y()) * t;
    if (!finite(placed)) return;
    painter_.save();
    painter_.setTransform(placed);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, state_.smoothBitmaps);
    const QRectF shown = source.intersected(QRectF(image.rect()));
    painter_.drawImage(shown.topLeft(), image, shown);
    painter_.restore();
}

} // namespace zarvi::picture::emf
