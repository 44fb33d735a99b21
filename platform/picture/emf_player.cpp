#include "platform/picture/emf_player.h"

#include <cmath>
#include <cstdlib>

namespace zarvi::picture::emf {

namespace {

// Record types ([MS-EMF] 2.1.1).
enum : quint32 {
    kPolyBezier = 2,
    kPolygon = 3,
    kPolyline = 4,
    kPolyBezierTo = 5,
    kPolylineTo = 6,
    kPolyPolyline = 7,
    kPolyPolygon = 8,
    kSetWindowExt = 9,
    kSetWindowOrg = 10,
    kSetViewportExt = 11,
    kSetViewportOrg = 12,
    kEof = 14,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetStretchBltMode = 21,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kOffsetClipRgn = 26,
    kMoveTo = 27,
    kExcludeClipRect = 29,
    kIntersectClipRect = 30,
    kScaleViewportExt = 31,
    kScaleWindowExt = 32,
    kSaveDC = 33,
    kRestoreDC = 34,
    kSetWorldTransform = 35,
    kModifyWorldTransform = 36,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrush = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kArc = 45,
    kChord = 46,
    kPie = 47,
    kCreatePalette = 49,
    kLineTo = 54,
    kArcTo = 55,
    kSetArcDirection = 57,
    kBeginPath = 59,
    kEndPath = 60,
    kCloseFigure = 61,
    kFillPath = 62,
    kStrokeAndFillPath = 63,
    kStrokePath = 64,
    kSelectClipPath = 67,
    kAbortPath = 68,
    kExtSelectClipRgn = 75,
    kBitBlt = 76,
    kStretchBlt = 77,
    kStretchDIBits = 81,
    kCreateFont = 82,
    kExtTextOutA = 83,
    kExtTextOutW = 84,
    kPolyBezier16 = 85,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyBezierTo16 = 88,
    kPolylineTo16 = 89,
    kPolyPolyline16 = 90,
    kPolyPolygon16 = 91,
    kCreateMonoBrush = 93,
    kCreateDibPatternBrush = 94,
    kExtCreatePen = 95,
};

constexpr int kRgnCopy = 5;
constexpr std::size_t kMaxSavedStates = 1024;
constexpr quint32 kMaxHandles = 65536;

QRectF box(const Record& r, qsizetype at) {
    return QRectF(QPointF(r.i32(at), r.i32(at + 4)), QPointF(r.i32(at + 8), r.i32(at + 12)))
        .normalized();
}

QPointF point(const Record& r, qsizetype at) {
    return QPointF(r.i32(at), r.i32(at + 4));
}

// Points of a poly record: 32-bit pairs, or 16-bit pairs in the "16" records.
QPolygonF points(const Record& r, qsizetype at, quint32 count, bool shortPoints) {
    QPolygonF result;
    const int step = shortPoints ? 4 : 8;
    if (!r.holds(at, qint64(count) * step)) return result;
    result.reserve(qsizetype(count));
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype p = at + qsizetype(i) * step;
        result << (shortPoints ? QPointF(r.i16(p), r.i16(p + 2)) : point(r, p));
    }
    return result;
}

} // namespace

Player::Player(QPainter& painter, const QTransform& deviceToImage, QSizeF devicePerMillimetre,
               QSizeF imageSize, int handles)
    : painter_(painter), deviceToImage_(deviceToImage), devicePerMm_(devicePerMillimetre),
      imageRect_(QPointF(0, 0), imageSize), objects_(std::size_t(qMax(handles, 1))) {
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                            QPainter::TextAntialiasing);
}

void Player::play(const QByteArray& bytes) {
    qsizetype pos = qsizetype(qFromLittleEndian<quint32>(bytes.constData() + 4));
    while (pos + 8 <= bytes.size()) {
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
        if (length < 8 || length > quint64(bytes.size() - pos)) return;
        const Record r(QByteArrayView(bytes.constData() + pos, qsizetype(length)));
        if (r.type() == kEof) return;
        record(r);
        pos += qsizetype(length);
    }
}

QTransform Player::pageToDevice() const {
    const State& s = state_;
    double sx = 1, sy = 1;
    static constexpr double kUnitMm[] = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
    if (s.mapMode >= 2 && s.mapMode <= 6) { // metric and English units, y upwards
        sx = kUnitMm[s.mapMode - 2] * devicePerMm_.width();
        sy = -kUnitMm[s.mapMode - 2] * devicePerMm_.height();
    } else if (s.mapMode == 7 || s.mapMode == 8) {
        const auto ratio = [](double viewport, double window) {
            return window == 0 ? 1.0 : viewport / window;
        };
        sx = ratio(s.viewportExtent.width(), s.windowExtent.width());
        sy = ratio(s.viewportExtent.height(), s.windowExtent.height());
        if (s.mapMode == 7) { // isotropic: one scale, the smaller, in both directions
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
    }
    return QTransform(sx, 0, 0, sy, s.viewportOrigin.x() - s.windowOrigin.x() * sx,
                      s.viewportOrigin.y() - s.windowOrigin.y() * sy);
}

QTransform Player::toImage() const {
    return state_.world * pageToDevice() * deviceToImage_;
}

QPen Player::pen(const QTransform& t) const {
    const LogPen& p = state_.pen;
    if (p.style == Qt::NoPen) return QPen(Qt::NoPen);
    const double width = std::max(1.0, p.width * std::sqrt(std::abs(t.determinant())));
    return QPen(QBrush(p.colour), width, p.style, p.cap, p.join);
}

void Player::record(const Record& r) {
    State& s = state_;
    switch (r.type()) {
    case kSetMapMode:
        if (r.u32(8) >= 1 && r.u32(8) <= 8) s.mapMode = int(r.u32(8));
        break;
    case kSetWindowExt:
        s.windowExtent = QSizeF(r.i32(8), r.i32(12));
        break;
    case kSetWindowOrg:
        s.windowOrigin = point(r, 8);
        break;
    case kSetViewportExt:
        s.viewportExtent = QSizeF(r.i32(8), r.i32(12));
        break;
    case kSetViewportOrg:
        s.viewportOrigin = point(r, 8);
        break;
    case kScaleViewportExt:
    case kScaleWindowExt: {
        if (!r.has(24) || r.i32(12) == 0 || r.i32(20) == 0) break;
        QSizeF& extent = r.type() == kScaleViewportExt ? s.viewportExtent : s.windowExtent;
        extent =
            QSizeF(extent.width() * r.i32(8) / r.i32(12), extent.height() * r.i32(16) / r.i32(20));
        break;
    }
    case kSetWorldTransform:
    case kModifyWorldTransform: {
        if (!r.has(32)) break;
        const QTransform x(r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28));
        const quint32 mode = r.type() == kSetWorldTransform ? 4 : r.u32(32);
        QTransform world = s.world;
        if (mode == 1)
            world = QTransform();
        else if (mode == 2)
            world = x * s.world; // the new transform applies first
        else if (mode == 3)
            world = s.world * x;
        else if (mode == 4)
            world = x;
        if (finite(world)) s.world = world;
        break;
    }
    case kSetBkMode:
        s.opaqueBackground = r.u32(8) == 2;
        break;
    case kSetPolyFillMode:
        s.fillRule = r.u32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case kSetStretchBltMode:
        s.smoothBitmaps = r.u32(8) == 4;
        break;
    case kSetTextAlign:
        s.textAlign = r.u32(8);
        break;
    case kSetTextColor:
        s.textColour = colorRef(r.u32(8));
        break;
    case kSetBkColor:
        s.backgroundColour = colorRef(r.u32(8));
        break;
    case kSetArcDirection:
        s.clockwiseArcs = r.u32(8) == 2;
        break;
    case kSaveDC:
        if (saved_.size() < kMaxSavedStates) saved_.push_back(s);
        break;
    case kRestoreDC: {
        const qint64 n = r.i32(8);
        const qint64 index = n > 0 ? n - 1 : qint64(saved_.size()) + n;
        if (index < 0 || index >= qint64(saved_.size())) break;
        s = saved_[std::size_t(index)];
        saved_.resize(std::size_t(index));
        clipDirty_ = true;
        break;
    }
    case kCreatePen:
    case kExtCreatePen:
    case kCreateBrush:
    case kCreateMonoBrush:
    case kCreateDibPatternBrush:
    case kCreateFont:
    case kCreatePalette: {
        const quint32 index = r.u32(8);
        if (!r.has(12) || index >= kMaxHandles) break;
        if (index >= objects_.size()) objects_.resize(index + 1);
        Object& o = objects_[index];
        o = std::monostate{};
        if (r.type() == kCreatePen) {
            if (auto p = createPen(r)) o = *p;
        } else if (r.type() == kExtCreatePen) {
            if (auto p = extCreatePen(r)) o = *p;
        } else if (r.type() == kCreateBrush) {
            if (auto b = createBrush(r)) o = *b;
        } else if (r.type() == kCreateFont) {
            if (auto f = createFont(r)) o = *f;
        } else if (r.type() != kCreatePalette) {
            if (auto b = createPatternBrush(r)) o = *b;
        }
        break;
    }
    case kSelectObject: {
        const quint32 handle = r.u32(8);
        const Object o = (handle & 0x80000000u)     ? stockObject(handle & 0x7fffffffu)
                         : handle < objects_.size() ? objects_[handle]
                                                    : Object{};
        if (auto* p = std::get_if<LogPen>(&o))
            s.pen = *p;
        else if (auto* b = std::get_if<QBrush>(&o))
            s.brush = *b;
        else if (auto* f = std::get_if<LogFont>(&o))
            s.font = *f;
        break;
    }
    case kDeleteObject:
        if (r.u32(8) < objects_.size()) objects_[r.u32(8)] = std::monostate{};
        break;
    case kMoveTo:
        s.position = point(r, 8);
        if (path_) path_->moveTo(toImage().map(s.position));
        break;
    case kLineTo:
        lineTo(point(r, 8));
        break;
    case kRectangle:
    case kEllipse:
    case kRoundRect: {
        if (!r.has(24)) break;
        QPainterPath p;
        const QRectF b = box(r, 8);
        if (r.type() == kRectangle)
            p.addRect(b);
        else if (r.type() == kEllipse)
            p.addEllipse(b);
        else if (r.has(32))
            p.addRoundedRect(b, r.i32(24) / 2.0, r.i32(28) / 2.0);
        shape(p, true);
        break;
    }
    case kArc:
    case kChord:
    case kPie:
    case kArcTo:
        arc(r, r.type());
        break;
    case kPolygon:
    case kPolyline:
    case kPolyBezier:
    case kPolylineTo:
    case kPolyBezierTo:
        polygonRecord(r, false, r.type());
        break;
    case kPolygon16:
    case kPolyline16:
    case kPolyBezier16:
    case kPolylineTo16:
    case kPolyBezierTo16:
        polygonRecord(r, true, r.type() - (kPolyBezier16 - kPolyBezier));
        break;
    case kPolyPolygon:
    case kPolyPolyline:
        polyPolyRecord(r, false, r.type() == kPolyPolygon);
        break;
    case kPolyPolygon16:
    case kPolyPolyline16:
        polyPolyRecord(r, true, r.type() == kPolyPolygon16);
        break;
    case kBeginPath:
        path_ = QPainterPath();
        lastPath_.reset();
        break;
    case kEndPath:
        lastPath_ = path_;
        path_.reset();
        break;
    case kAbortPath:
        path_.reset();
        lastPath_.reset();
        break;
    case kCloseFigure:
        if (path_) path_->closeSubpath();
        break;
    case kFillPath:
    case kStrokeAndFillPath:
    case kStrokePath:
    case kSelectClipPath: {
        std::optional<QPainterPath> p = lastPath_ ? lastPath_ : path_;
        lastPath_.reset();
        path_.reset();
        if (!p) break;
        p->setFillRule(s.fillRule);
        if (r.type() == kSelectClipPath)
            combineClip(*p, int(r.u32(8)));
        else
            fillAndStroke(*p, r.type() != kStrokePath, r.type() != kFillPath);
        break;
    }
    case kIntersectClipRect:
    case kExcludeClipRect: {
        QPainterPath p;
        p.addRect(box(r, 8));
        combineClip(toImage().map(p), r.type() == kIntersectClipRect ? 1 : 4);
        break;
    }
    case kOffsetClipRgn:
        if (s.clip) {
            const QTransform t = toImage();
            const QPointF offset = t.map(point(r, 8)) - t.map(QPointF(0, 0));
            s.clip->translate(offset);
            clipDirty_ = true;
        }
        break;
    case kExtSelectClipRgn:
        clipRegion(r);
        break;
    case kExtTextOutA:
    case kExtTextOutW:
        text(r, r.type() == kExtTextOutW);
        break;
    case kBitBlt:
    case kStretchBlt:
    case kStretchDIBits:
        bitmap(r, r.type());
        break;
    default: // comments, palettes, colour management, modes without effect on a painter
        break;
    }
}

void Player::shape(const QPainterPath& logical, bool filled) {
    QPainterPath pixels = toImage().map(logical);
    if (path_) {
        path_->addPath(pixels);
        return;
    }
    pixels.setFillRule(state_.fillRule);
    fillAndStroke(pixels, filled, true);
}

void Player::fillAndStroke(const QPainterPath& pixels, bool fill, bool stroke) {
    const QTransform t = toImage();
    if (!finite(t)) return;
    applyClip();
    if (fill && state_.brush.style() != Qt::NoBrush) painter_.fillPath(pixels, state_.brush);
    if (stroke && state_.pen.style != Qt::NoPen) painter_.strokePath(pixels, pen(t));
}

void Player::lineTo(const QPointF& logical) {
    bezierTo(QPolygonF{logical}, -1);
}

// Lines (from < 0) or Béziers (from >= 0: the points from there on in threes) from the
// current position, which moves to the last point.
void Player::bezierTo(const QPolygonF& points, int from) {
    if (points.isEmpty()) return;
    QPainterPath logical(state_.position);
    if (from < 0) {
        for (const QPointF& p : points)
            logical.lineTo(p);
    } else {
        for (qsizetype i = from; i + 2 < points.size(); i += 3)
            logical.cubicTo(points[i], points[i + 1], points[i + 2]);
    }
    state_.position = logical.currentPosition();
    const QTransform t = toImage();
    if (!path_) {
        fillAndStroke(t.map(logical), false, true);
        return;
    }
    const QPointF start = t.map(logical.elementAt(0));
    if (path_->elementCount() == 0 || path_->currentPosition() != start) path_->moveTo(start);
    QPainterPath mapped = t.map(logical);
    path_->connectPath(mapped);
}

void Player::polygonRecord(const Record& r, bool shortPoints, quint32 type) {
    const QPolygonF pts = points(r, 28, r.u32(24), shortPoints);
    if (pts.isEmpty()) return;
    QPainterPath p;
    switch (type) {
    case kPolygon:
        p.addPolygon(pts);
        p.closeSubpath();
        shape(p, true);
        break;
    case kPolyline:
        p.addPolygon(pts);
        shape(p, false);
        break;
    case kPolyBezier:
        p.moveTo(pts[0]);
        for (qsizetype i = 1; i + 2 < pts.size(); i += 3)
            p.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
        shape(p, false);
        break;
    case kPolylineTo:
        bezierTo(pts, -1);
        break;
    case kPolyBezierTo:
        bezierTo(pts, 0);
        break;
    default:
        break;
    }
}

void Player::polyPolyRecord(const Record& r, bool shortPoints, bool closed) {
    const quint32 polygons = r.u32(24);
    const quint32 total = r.u32(28);
    if (!r.holds(32, qint64(polygons) * 4)) return;
    const QPolygonF pts = points(r, 32 + qsizetype(polygons) * 4, total, shortPoints);
    if (pts.isEmpty()) return;
    QPainterPath p;
    qsizetype next = 0;
    for (quint32 i = 0; i < polygons; ++i) {
        const quint32 count = r.u32(32 + qsizetype(i) * 4);
        if (count > quint64(pts.size() - next)) break;
        p.addPolygon(pts.mid(next, count));
        if (closed) p.closeSubpath();
        next += count;
    }
    shape(p, closed);
}

void Player::arc(const Record& r, quint32 type) {
    if (!r.has(40)) return;
    const QRectF b = box(r, 8);
    if (b.width() <= 0 || b.height() <= 0) return;
    const QPointF c = b.center();
    // GDI's end points name radials; Qt's angles are the ellipse's parameter.
    const auto angle = [&](QPointF p) {
        return std::atan2(-(p.y() - c.y()) / (b.height() / 2), (p.x() - c.x()) / (b.width() / 2)) *
               180 / M_PI;
    };
    const double start = angle(point(r, 24));
    double sweep = angle(point(r, 32)) - start;
    if (state_.clockwiseArcs) {
        while (sweep >= 0)
            sweep -= 360;
    } else {
        while (sweep <= 0)
            sweep += 360;
    }
    QPainterPath p;
    if (type == kArcTo) {
        p.moveTo(state_.position);
        p.arcTo(b, start, sweep);
        state_.position = p.currentPosition();
        const QTransform t = toImage();
        if (path_)
            path_->connectPath(t.map(p));
        else
            fillAndStroke(t.map(p), false, true);
        return;
    }
    if (type == kPie)
        p.moveTo(c);
    else
        p.arcMoveTo(b, start);
    p.arcTo(b, start, sweep);
    if (type != kArc) p.closeSubpath();
    shape(p, type != kArc);
}

void Player::combineClip(const QPainterPath& pixels, int mode) {
    QPainterPath whole;
    whole.addRect(imageRect_);
    const QPainterPath base = state_.clip.value_or(whole);
    switch (mode) {
    case 1: // RGN_AND
        state_.clip = base.intersected(pixels);
        break;
    case 2: // RGN_OR
        state_.clip = base.united(pixels);
        break;
    case 3: // RGN_XOR
        state_.clip = base.subtracted(pixels).united(pixels.subtracted(base));
        break;
    case 4: // RGN_DIFF
        state_.clip = base.subtracted(pixels);
        break;
    case kRgnCopy:
        state_.clip = pixels;
        break;
    default:
        return;
    }
    clipDirty_ = true;
}

void Player::clipRegion(const Record& r) {
    const quint32 dataBytes = r.u32(8);
    const int mode = int(r.u32(12));
    // RGNDATA: a 32-byte header (its rectangle count at 8), then the rectangles, in device
    // units.
    const quint32 count = r.u32(16 + 8);
    if (dataBytes < 32 || !r.holds(16, dataBytes) || qint64(count) * 16 > dataBytes - 32) {
        if (mode == kRgnCopy) { // no region: back to the whole picture
            state_.clip.reset();
            clipDirty_ = true;
        }
        return;
    }
    QPainterPath region;
    for (quint32 i = 0; i < count; ++i)
        region.addRect(box(r, 16 + 32 + qsizetype(i) * 16));
    region = deviceToImage_.map(region.simplified());
    combineClip(region, mode);
}

void Player::applyClip() {
    if (!clipDirty_) return;
    painter_.resetTransform();
    if (state_.clip)
        painter_.setClipPath(*state_.clip);
    else
        painter_.setClipping(false);
    clipDirty_ = false;
}

} // namespace zarvi::picture::emf
