#include "catalogue/imagelist2.h"

#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <algorithm>

namespace zarvi {
namespace {

struct Entry {
    const char* key;
    const char* themeName;
    QColor colour; // of the drawn picture when the theme has none
};

const Entry kEntries[] = {
    {"drive", "drive-harddisk", QColor(110, 120, 135)},
    {"cdrom", "media-optical", QColor(160, 160, 175)},
    {"removable", "drive-removable-media", QColor(95, 130, 160)},
    {"folder", "folder", QColor(230, 180, 60)},
    {"mediafolder", "folder-music", QColor(220, 150, 40)},
    {"openfolder", "folder-open", QColor(240, 195, 80)},
    {"file", "text-x-generic", QColor(200, 200, 200)},
    {"filewav", "audio-x-generic", QColor(70, 140, 210)},
    {"fileaif", "audio-x-generic", QColor(90, 120, 200)},
    {"fileau", "audio-x-generic", QColor(110, 110, 190)},
    {"filemid", "audio-midi", QColor(150, 90, 190)},
    {"fileavi", "video-x-generic", QColor(200, 80, 80)},
    {"filemov", "video-x-generic", QColor(210, 110, 60)},
    {"filempg", "audio-x-generic", QColor(60, 160, 120)},
    {"fileimage", "image-x-generic", QColor(80, 170, 80)},
    {"previous", "go-previous", QColor(60, 60, 60)},
    {"previousd", "go-previous", QColor(20, 20, 20)},
    {"next", "go-next", QColor(60, 60, 60)},
    {"nextd", "go-next", QColor(20, 20, 20)},
    // the file kinds of today's type groups
    {"filelossless", "audio-x-generic", QColor(40, 150, 170)},
    {"fileaac", "audio-x-generic", QColor(180, 120, 40)},
    {"filewebvideo", "video-x-generic", QColor(170, 60, 130)},
    {"filepicture", "image-x-generic", QColor(110, 160, 50)},
    // toolbar buttons
    {"open", "document-open", QColor(230, 180, 60)},
    {"copyto", "edit-copy", QColor(70, 120, 190)},
    {"moveto", "go-jump", QColor(70, 120, 190)},
    {"loop", "media-playlist-repeat", QColor(60, 140, 70)},
    {"auto", "media-skip-forward", QColor(60, 140, 70)},
    {"autoplay", "media-playback-start", QColor(60, 140, 70)},
    {"subdir", "folder", QColor(230, 180, 60)},
    {"uponelevel", "go-up", QColor(60, 60, 60)},
    {"refresh", "view-refresh", QColor(60, 60, 60)},
    {"showfolder", "folder-open", QColor(230, 180, 60)},
    {"details", "dialog-information", QColor(50, 110, 200)},
    {"mixer", "audio-volume-high", QColor(60, 60, 60)},
    {"about", "help-about", QColor(50, 110, 200)},
    {"web", "web-browser", QColor(50, 110, 200)},
    {"play", "media-playback-start", QColor(40, 40, 40)},
    {"pause", "media-playback-pause", QColor(40, 40, 40)},
    {"stop", "media-playback-stop", QColor(40, 40, 40)},
};

// Files, folders and drives keep their colours; so do the toolbar pictures drawn in colour
// where the theme has none. The others are one-colour symbols.
bool isColouredKey(const QString& key) {
    return key.startsWith("file") || (key.contains("folder") && key != "showfolder") ||
           key == "drive" || key == "cdrom" || key == "removable";
}

bool isGrey(const QColor& c) {
    return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) < 24;
}

// A plain drawn picture for desktops without an icon theme: a shape that tells the kind
// (folder, document, disc, arrow, transport symbol). A grey entry is drawn in `ink` (the
// palette's text colour) with `paper` (its background) for the marks on it; a coloured one
// keeps its colour, outlined in `ink` so that it stands out on a light and a dark palette.
QPixmap drawn(const QString& key, const QColor& colour, const QColor& ink, const QColor& paper,
              int side) {
    const bool symbol = isGrey(colour) && !isColouredKey(key);
    const QColor fill = symbol ? ink : colour;
    const QColor mark = symbol ? paper : QColor(Qt::white);
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 32.0, side / 32.0);
    const bool fileOrDrive =
        key.startsWith("file") || key == "cdrom" || key == "drive" || key == "removable";
    p.setPen(QPen(symbol ? ink : (fileOrDrive ? colour.darker(150) : ink), 2));
    p.setBrush(fill);
    if (key.contains("folder") || key == "open" || key == "subdir") {
        QPainterPath path;
        path.moveTo(3, 9);
        path.lineTo(12, 9);
        path.lineTo(15, 12);
        path.lineTo(29, 12);
        path.lineTo(29, 27);
        path.lineTo(3, 27);
        path.closeSubpath();
        p.drawPath(path);
    } else if (key.startsWith("file")) {
        QPainterPath path;
        path.moveTo(7, 3);
        path.lineTo(20, 3);
        path.lineTo(26, 9);
        path.lineTo(26, 29);
        path.lineTo(7, 29);
        path.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(path);
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(10, 14, 13, 11), 2, 2);
    } else if (key == "cdrom") {
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(13, 13, 6, 6));
    } else if (key == "drive" || key == "removable") {
        p.drawRoundedRect(QRectF(3, 9, 26, 15), 3, 3);
        p.setBrush(Qt::green);
        p.drawEllipse(QRectF(22, 18, 4, 4));
    } else if (key.startsWith("previous") || key.startsWith("next") || key == "uponelevel" ||
               key == "moveto") {
        QPolygonF arrow;
        if (key.startsWith("previous"))
            arrow << QPointF(24, 5) << QPointF(8, 16) << QPointF(24, 27);
        else if (key == "uponelevel")
            arrow << QPointF(5, 24) << QPointF(16, 8) << QPointF(27, 24);
        else
            arrow << QPointF(8, 5) << QPointF(24, 16) << QPointF(8, 27);
        p.drawPolygon(arrow);
    } else if (key == "play" || key == "autoplay") {
        p.drawPolygon(QPolygonF() << QPointF(9, 5) << QPointF(26, 16) << QPointF(9, 27));
    } else if (key == "pause") {
        p.drawRect(QRectF(8, 6, 5, 20));
        p.drawRect(QRectF(19, 6, 5, 20));
    } else if (key == "stop") {
        p.drawRect(QRectF(7, 7, 18, 18));
    } else {
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.setPen(mark);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(16);
        p.setFont(f);
        p.drawText(QRectF(4, 4, 24, 24), Qt::AlignCenter, key.left(1).toUpper());
    }
    return pm;
}

// Whether every visible pixel of a picture is a shade of grey: a symbolic picture.
bool monochrome(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) > 32 && !isGrey(QColor::fromRgba(qUnpremultiply(line[x]))))
                return false;
    }
    return true;
}

// A symbolic picture (made for a light background: its darkest grey is the symbol) redrawn
// in `ink`, its lighter greys moving towards `paper`, its transparency kept.
QPixmap recoloured(const QPixmap& source, const QColor& ink, const QColor& paper) {
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) > 32) darkest = std::min(darkest, qGray(line[x]));
    }
    const double range = std::max(1, 255 - darkest);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double t = std::clamp((qGray(line[x]) - darkest) / range, 0.0, 1.0);
            auto mix = [t](int a, int b) { return int(a + (b - a) * t + 0.5); };
            line[x] = qRgba(mix(ink.red(), paper.red()), mix(ink.green(), paper.green()),
                            mix(ink.blue(), paper.blue()), qAlpha(line[x]));
        }
    }
    QPixmap out = QPixmap::fromImage(image);
    out.setDevicePixelRatio(source.devicePixelRatio());
    return out;
}

// A picture of the list, drawn when it is asked for: from the icon theme in use at that
// moment, or drawn; symbols in the colours of the application's palette at that moment. A
// change of palette or theme shows at the next paint.
class PictureEngine : public QIconEngine {
public:
    PictureEngine(const QString& key, const QString& themeName, const QColor& colour)
        : key_(key), themeName_(themeName), colour_(colour) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        const QPalette palette = QGuiApplication::palette();
        const QPalette::ColorGroup group =
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Normal;
        const QColor ink = palette.color(group, QPalette::WindowText);
        const QColor paper = palette.color(group, QPalette::Window);
        const QString cacheKey = QStringLiteral("%1x%2@%3/%4/%5/%6/%7/%8")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(scale)
                                     .arg(int(mode))
                                     .arg(int(state))
                                     .arg(ink.rgba())
                                     .arg(paper.rgba())
                                     .arg(QIcon::themeName());
        if (const auto it = cache_.constFind(cacheKey); it != cache_.constEnd()) return *it;
        QPixmap pm = render(size, mode, state, scale, ink, paper);
        if (cache_.size() > 64) cache_.clear();
        cache_.insert(cacheKey, pm);
        return pm;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new PictureEngine(key_, themeName_, colour_); }
    QString key() const override { return QStringLiteral("zarvi-picture"); }
    bool isNull() override { return false; }

private:
    QIcon themeIcon() const {
        // Buttons take the theme's symbolic pictures, which keep their contrast at 16
        // pixels; files, folders and drives take the coloured ones.
        QIcon icon = isColouredKey(key_) ? QIcon() : QIcon::fromTheme(themeName_ + "-symbolic");
        if (icon.isNull()) icon = QIcon::fromTheme(themeName_);
        return icon;
    }

    QPixmap render(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale,
                   const QColor& ink, const QColor& paper) const {
        const QIcon icon = themeIcon();
        QPixmap pm;
        if (!icon.isNull()) {
            pm = icon.pixmap(size, scale, QIcon::Normal, state);
            if (!isColouredKey(key_) && monochrome(pm.toImage()))
                pm = recoloured(pm, ink, paper);
            else if (mode == QIcon::Disabled)
                pm = icon.pixmap(size, scale, QIcon::Disabled, state);
        } else {
            const int side = int(std::min(size.width(), size.height()) * scale + 0.5);
            pm = drawn(key_, colour_, ink, paper, std::max(1, side));
            pm.setDevicePixelRatio(scale);
            if (mode == QIcon::Disabled && (isColouredKey(key_) || !isGrey(colour_))) {
                QPainter p(&pm);
                p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
                QColor veil = paper;
                veil.setAlpha(150);
                p.fillRect(QRectF(0, 0, pm.width() / scale, pm.height() / scale), veil);
            }
        }
        // The pressed pictures of the image buttons: a step towards the background.
        if (key_ == QLatin1String("previousd") || key_ == QLatin1String("nextd")) {
            QPainter p(&pm);
            p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            QColor veil = paper;
            veil.setAlpha(90);
            p.fillRect(QRectF(0, 0, pm.width() / scale, pm.height() / scale), veil);
        }
        return pm;
    }

    QString key_, themeName_;
    QColor colour_;
    QHash<QString, QPixmap> cache_;
};

} // namespace

const QStringList& imageList2Keys() {
    static const QStringList keys = [] {
        QStringList k;
        for (const Entry& e : kEntries)
            k << QString::fromLatin1(e.key);
        return k;
    }();
    return keys;
}

QIcon imageList2Icon(const QString& key) {
    static QHash<QString, QIcon> cache;
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    for (const Entry& e : kEntries) {
        if (key != QLatin1String(e.key)) continue;
        const QIcon icon(new PictureEngine(key, QString::fromLatin1(e.themeName), e.colour));
        cache.insert(key, icon);
        return icon;
    }
    return QIcon();
}

} // namespace zarvi
