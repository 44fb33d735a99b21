#pragma once
// Plays the records of an enhanced metafile onto a QPainter, as GDI would draw them: the
// mapping modes with their window and viewport, the world transform, pens, brushes and fonts,
// shapes, poly-lines and polygons, paths, text, bitmaps, clipping and saved states.
//
// Geometry is mapped to the image's pixels here and drawn with the painter's transform left
// at identity, so clip regions and paths (which GDI keeps in device units) stay where they
// were made when the mapping changes afterwards. Records the player does not know are passed
// over; every field is read through emf::Record, which never reads past its record.

#include <QByteArray>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSizeF>
#include <QTransform>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/picture/emf_objects.h"

namespace zarvi::picture::emf {

// A mapping made of the file's numbers can hold infinities (a zero extent, a huge transform).
inline bool finite(const QTransform& t) {
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v)) return false;
    return true;
}

class Player {
public:
    // `deviceToImage` maps the reference device's units to the painter's pixels;
    // `devicePerMillimetre` is the reference device's resolution (for the metric map modes).
    Player(QPainter& painter, const QTransform& deviceToImage, QSizeF devicePerMillimetre,
           QSizeF imageSize, int handles);

    // `bytes` must have passed the record check: every record lies inside the file and the
    // closing record is reached.
    void play(const QByteArray& bytes);

private:
    struct State {
        LogPen pen;
        QBrush brush{Qt::white};
        LogFont font;
        QColor textColour{Qt::black};
        QColor backgroundColour{Qt::white};
        bool opaqueBackground = true;
        quint32 textAlign = 0;
        Qt::FillRule fillRule = Qt::OddEvenFill;
        int mapMode = 1;
        QPointF windowOrigin, viewportOrigin;
        QSizeF windowExtent{1, 1}, viewportExtent{1, 1};
        QTransform world;
        std::optional<QPainterPath> clip; // image pixels; none: the whole picture
        QPointF position;                 // logical units
        bool clockwiseArcs = false;
        bool smoothBitmaps = false; // HALFTONE stretching; the other modes drop or keep pixels
    };

    void record(const Record& r);
    QTransform pageToDevice() const;
    QTransform toImage() const;
    QPen pen(const QTransform& t) const;

    // Shapes: added to the open path, or else filled and outlined (or only outlined).
    void shape(const QPainterPath& logical, bool filled);
    void fillAndStroke(const QPainterPath& pixels, bool fill, bool stroke);
    void polygonRecord(const Record& r, bool shortPoints, quint32 type);
    void polyPolyRecord(const Record& r, bool shortPoints, bool closed);
    void lineTo(const QPointF& logical);
    void bezierTo(const QPolygonF& points, int from);
    void arc(const Record& r, quint32 type);

    void combineClip(const QPainterPath& pixels, int mode);
    void clipRegion(const Record& r);
    void applyClip();

    void text(const Record& r, bool wide);
    void bitmap(const Record& r, quint32 type);

    QPainter& painter_;
    QTransform deviceToImage_;
    QSizeF devicePerMm_;
    QRectF imageRect_;
    std::vector<Object> objects_;
    State state_;
    std::vector<State> saved_;
    std::optional<QPainterPath> path_;     // the path bracket being built, in image pixels
    std::optional<QPainterPath> lastPath_; // the closed bracket, until used
    bool clipDirty_ = true;
};

} // namespace zarvi::picture::emf
