#include "catalogue/imagelist2.h"

#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>
#include <algorithm>

namespace zarvi {
namespace {

// A key is either a file kind, folder or drive, drawn in colour from the desktop's icon theme
// (or by drawnKind below when the theme has none), or a one-colour symbol of our own,
// compiled in (data/pictures/NAME.svg) and drawn in the palette's text colour.
struct Entry {
    const char* key;
    const char* themeName; // coloured kinds: the theme's name for it
    QColor colour;         // coloured kinds: of the drawn picture when the theme has none
    const char* symbol;    // symbols: the name of the compiled-in picture
};

Entry kind(const char* key, const char* themeName, QColor colour) {
    return {key, themeName, colour, nullptr};
}
Entry symbol(const char* key, const char* picture) {
    return {key, nullptr, QColor(), picture};
}

const Entry kEntries[] = {
    kind("drive", "drive-harddisk", QColor(110, 120, 135)),
    kind("cdrom", "media-optical", QColor(160, 160, 175)),
    kind("removable", "drive-removable-media", QColor(95, 130, 160)),
    kind("folder", "folder", QColor(230, 180, 60)),
    kind("mediafolder", "folder-music", QColor(220, 150, 40)),
    kind("openfolder", "folder-open", QColor(240, 195, 80)),
    kind("file", "text-x-generic", QColor(200, 200, 200)),
    kind("filewav", "audio-x-generic", QColor(70, 140, 210)),
    kind("fileaif", "audio-x-generic", QColor(90, 120, 200)),
    kind("fileau", "audio-x-generic", QColor(110, 110, 190)),
    kind("filemid", "audio-midi", QColor(150, 90, 190)),
    kind("fileavi", "video-x-generic", QColor(200, 80, 80)),
    kind("filemov", "video-x-generic", QColor(210, 110, 60)),
    kind("filempg", "audio-x-generic", QColor(60, 160, 120)),
    kind("fileimage", "image-x-generic", QColor(80, 170, 80)),
    symbol("previous", "previous"),
    symbol("previousd", "previous"),
    symbol("next", "next"),
    symbol("nextd", "next"),
    // the file kinds of today's type groups
    kind("filelossless", "audio-x-generic", QColor(40, 150, 170)),
    kind("fileaac", "audio-x-generic", QColor(180, 120, 40)),
    kind("filewebvideo", "video-x-generic", QColor(170, 60, 130)),
    kind("filepicture", "image-x-generic", QColor(110, 160, 50)),
    // toolbar buttons
    symbol("open", "open"),
    symbol("copyto", "copyto"),
    symbol("moveto", "moveto"),
    symbol("loop", "loop"),
    symbol("auto", "auto"),
    symbol("autoplay", "autoplay"),
    symbol("subdir", "subdir"),
    symbol("uponelevel", "uponelevel"),
    symbol("refresh", "refresh"),
    symbol("showfolder", "showfolder"),
    symbol("details", "details"),
    symbol("mixer", "mixer"),
    symbol("about", "about"),
    symbol("web", "web"),
    symbol("play", "play"),
    symbol("pause", "pause"),
    symbol("stop", "stop"),
    // the button of a toolbar or menu bar too narrow for its items
    symbol("morehorizontal", "morehorizontal"),
    symbol("morevertical", "morevertical"),
};

// A plain drawn picture of a file kind, folder or drive for desktops whose icon theme has
// none: a shape that tells the kind (folder, document, disc, drive) in its colour, outlined
// so that it stands out on a light and a dark palette.
QPixmap drawnKind(const QString& key, const QColor& colour, const QColor& ink, int side) {
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 32.0, side / 32.0);
    const bool folder = key.contains("folder");
    p.setPen(QPen(folder ? ink : colour.darker(150), 2));
    p.setBrush(colour);
    if (folder) {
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
    } else {
        p.drawRoundedRect(QRectF(3, 9, 26, 15), 3, 3);
        p.setBrush(Qt::green);
        p.drawEllipse(QRectF(22, 18, 4, 4));
    }
    return pm;
}

// A compiled-in symbol drawn at `side` device pixels, every pixel in `ink` with the picture's
// own coverage: the same shape on any palette, sharp at any scale.
QPixmap drawnSymbol(const char* name, const QColor& ink, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QSvgRenderer picture(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(name)));
    picture.render(&p, QRectF(0, 0, side, side));
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), ink);
    p.end();
    return QPixmap::fromImage(image);
}

// A picture of the list, drawn when it is asked for: from the icon theme in use at that
// moment, or drawn; symbols in the colours of the application's palette at that moment. A
// change of palette or theme shows at the next paint.
class PictureEngine : public QIconEngine {
public:
    explicit PictureEngine(const Entry& entry) : entry_(entry) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` is in the device's pixels (QIcon::pixmap asks for the logical size times the
    // scale), so a picture for a 2x screen is drawn at twice the pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        const QPalette palette = QGuiApplication::palette();
        const QPalette::ColorGroup group =
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Normal;
        const QColor ink = palette.color(group, QPalette::WindowText);
        const QColor paper = palette.color(group, QPalette::Window);
        // Only the coloured kinds come from the icon theme, so only they change with it.
        const QString cacheKey = QStringLiteral("%1x%2@%3/%4/%5/%6/%7/%8")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(scale)
                                     .arg(int(mode))
                                     .arg(int(state))
                                     .arg(ink.rgba())
                                     .arg(paper.rgba())
                                     .arg(entry_.symbol ? QString() : QIcon::themeName());
        if (const auto it = cache_.constFind(cacheKey); it != cache_.constEnd()) return *it;
        QPixmap pm = render(size, mode, state, scale, ink, paper);
        if (cache_.size() > 64) cache_.clear();
        cache_.insert(cacheKey, pm);
        return pm;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size() * scale, mode, state, scale));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new PictureEngine(entry_); }
    QString key() const override { return QStringLiteral("zarvi-picture"); }
    bool isNull() override { return false; }

private:
    QPixmap render(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale,
                   const QColor& ink, const QColor& paper) const {
        const int side = std::max(1, std::min(size.width(), size.height()));
        QPixmap pm;
        if (entry_.symbol) {
            pm = drawnSymbol(entry_.symbol, ink, side);
            pm.setDevicePixelRatio(scale);
        } else if (const QIcon icon = QIcon::fromTheme(QLatin1String(entry_.themeName));
                   !icon.isNull()) {
            pm = icon.pixmap(size / scale, scale, mode, state);
        } else {
            pm = drawnKind(QLatin1String(entry_.key), entry_.colour, ink, side);
            pm.setDevicePixelRatio(scale);
            if (mode == QIcon::Disabled) veil(pm, paper, 150);
        }
        // The pressed pictures of the image buttons: a step towards the background.
        if (entry_.key == QLatin1String("previousd") || entry_.key == QLatin1String("nextd"))
            veil(pm, paper, 90);
        return pm;
    }

    // Moves the picture's colours towards `paper` by `alpha`, its transparency kept.
    static void veil(QPixmap& pm, QColor paper, int alpha) {
        QPainter p(&pm);
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        paper.setAlpha(alpha);
        p.fillRect(QRectF(QPointF(0, 0), pm.deviceIndependentSize()), paper);
    }

    const Entry& entry_;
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
        const QIcon icon(new PictureEngine(e));
        cache.insert(key, icon);
        return icon;
    }
    return QIcon();
}

} // namespace zarvi
