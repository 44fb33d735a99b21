#pragma once
// The picture loader behind the image viewer: bitmaps (.bmp, .dib), GIF, JPEG, icons and
// cursors (.ico, .cur), and metafiles (.wmf, .emf) drawn at their natural size; PNG, WebP,
// TIFF, Targa and XPM, and SVG drawn at the size it declares (WebP and TIFF need Qt's image
// format plugins, SVG the Qt SVG plugin).
//
// Text in enhanced metafiles needs a QGuiApplication (fonts); without one it is left out.

#include <QImage>
#include <QString>
#include <optional>

namespace zarvi::picture {

// How the viewer describes a picture: bitmaps include GIF, JPEG, PNG, WebP, TIFF, Targa and
// XPM, icons include cursors, Metafile is a Windows metafile (.wmf), Other an enhanced
// metafile (.emf) or an SVG drawing.
enum class PictureKind { Bitmap, Metafile, Icon, Other };

struct Picture {
    QImage image; // natural size in pixels; metafiles keep transparency where nothing is drawn
    PictureKind kind;
};

// Loads `path` by its content; the extension only decides between readings the content
// leaves open (a .dib may be a bitmap without file header). A file whose content is no
// picture of these kinds, or is damaged or empty, gives nullopt and, when `error` is given,
// a sentence saying why.
std::optional<Picture> loadPicture(const QString& path, QString* error = nullptr);

} // namespace zarvi::picture
