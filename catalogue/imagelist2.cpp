#include "catalogue/imagelist2.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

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

// A plain drawn picture for desktops without an icon theme: a shape that tells the kind
// (folder, document, disc, arrow, transport symbol) in the entry's colour.
QPixmap drawn(const QString& key, const QColor& colour) {
    const int s = 32;
    QPixmap pm(s, s);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(150), 2));
    p.setBrush(colour);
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
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(16);
        p.setFont(f);
        p.drawText(QRectF(4, 4, 24, 24), Qt::AlignCenter, key.left(1).toUpper());
    }
    return pm;
}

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
        // Buttons take the theme's symbolic pictures, which keep their contrast at 16 pixels;
        // files, folders and drives take the coloured ones.
        const QString name = QString::fromLatin1(e.themeName);
        const bool coloured = key.startsWith("file") ||
                              (key.contains("folder") && key != "showfolder") || key == "drive" ||
                              key == "cdrom" || key == "removable";
        QIcon icon = coloured ? QIcon() : QIcon::fromTheme(name + "-symbolic");
        if (icon.isNull()) icon = QIcon::fromTheme(name);
        if (icon.isNull()) icon = QIcon(drawn(key, e.colour));
        // The pressed pictures of the image buttons are a shade darker than the resting ones.
        if (key.endsWith('d') && (key == "previousd" || key == "nextd")) {
            QPixmap pm = icon.pixmap(16, 16);
            QPainter p(&pm);
            p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            p.fillRect(pm.rect(), QColor(0, 0, 0, 90));
            p.end();
            icon = QIcon(pm);
        }
        cache.insert(key, icon);
        return icon;
    }
    return QIcon();
}

} // namespace zarvi
