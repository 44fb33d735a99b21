#pragma once
// The picture loader behind the image viewer: bitmaps (.bmp, .dib), GIF, JPEG, icons and
// cursors (.ico, .cur), and metafiles (.wmf, .emf) drawn at their natural size; PNG, WebP,
// TIFF, Targa and XPM, and SVG drawn at the size it declares (WebP and TIFF need Qt's image
// format plugins, SVG the Qt SVG plugin).
//
// Text in enhanced metafiles needs a QGuiApplication (fonts); without one it is left out.

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

#include "platform/picture/jpeg_bands.h"

namespace zarvi::picture {

// How the viewer describes a picture: bitmaps include GIF, JPEG, PNG, WebP, TIFF, Targa and
// XPM, icons include cursors, Metafile is a Windows metafile (.wmf), Other an enhanced
// metafile (.emf) or an SVG drawing.
enum class PictureKind { Bitmap, Metafile, Icon, Other };

// Which file a picture was read from, so that it can be read again later: a file with the
// same identity (device, inode, size, modification time) is taken to hold the same picture.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct PictureSource {
    QString path;
    FileIdentity identity;
};

struct Picture {
    QImage image; // natural size in pixels; metafiles keep transparency where nothing is drawn
    PictureKind kind;
    // Instead of `image`, when bands were asked for and the picture reads in bands (JPEG):
    // the reader that decodes it band by band.
    std::shared_ptr<BandReader> bands;
    // The file, where reading it again gives this same picture: every format but those that
    // can hold several pictures or frames (GIF, WebP, TIFF, icons and cursors), from a file
    // system on this machine (not over the network or through FUSE).
    std::optional<PictureSource> source;

    QSize size() const { return bands ? bands->size() : image.size(); }
};

// Whole: the picture decoded at once. Bands: a JPEG left to be read band by band (its
// header read and checked), any other picture decoded at once.
enum class Delivery { Whole, Bands };

// Loads `path` by its content; the extension only decides between readings the content
// leaves open (a .dib may be a bitmap without file header). A file whose content is no
// picture of these kinds, or is damaged or empty, gives nullopt and, when `error` is given,
// a sentence saying why; a JPEG delivered in bands can still turn out damaged as it is read.
std::optional<Picture> loadPicture(const QString& path, QString* error = nullptr,
                                   Delivery delivery = Delivery::Whole);

// Reads the picture of `source` again, in bands where it reads in bands; nullopt, with the
// reason in `error`, also when the file is no longer the one that was read (changed, replaced
// or removed since).
std::optional<Picture> reloadPicture(const PictureSource& source, QString* error = nullptr);

} // namespace zarvi::picture
