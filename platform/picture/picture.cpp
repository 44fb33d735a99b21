#include "platform/picture/picture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cerrno>
#include <cstring>

#include "platform/picture/metafile.h"
#include "platform/picture/sniff.h"
#include "platform/posix/remote_file_system.h"
#include "platform/shell/local_name.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvi::picture {
namespace {

// Pictures are read whole; a larger file is no picture this viewer can show.
constexpr qint64 kMaxFileBytes = qint64(512) * 1024 * 1024;

// Icons are shown at the size the desktop uses for them when the file holds it.
constexpr QSize kIconSize(32, 32);

std::optional<Picture> failed(QString* error, const QString& text) {
    if (error) *error = text;
    return std::nullopt;
}

QString damaged(const QImageReader& reader) {
    const QString reason = reader.errorString();
    if (reader.error() == QImageReader::UnknownError || reason.isEmpty())
        return "The picture is damaged or in a variant that cannot be read.";
    return QString("The picture is damaged or cannot be read: %1.").arg(reason);
}

std::optional<QImage> readRaster(const QByteArray& bytes, const char* format, QString* error) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        if (error) *error = damaged(reader);
        return std::nullopt;
    }
    return image;
}

// Of the images an icon or cursor file holds: the 32 x 32 one with most colours, else the
// first.
std::optional<QImage> readIcon(const QByteArray& bytes, QString* error) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    reader.setDecideFormatFromContent(false);
    QImage best;
    const int count = reader.imageCount();
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i)) break;
        QImage image;
        if (!reader.read(&image) || image.isNull()) continue;
        const bool better =
            best.isNull() || (image.size() == kIconSize &&
                              (best.size() != kIconSize || image.depth() > best.depth()));
        if (better) best = image;
    }
    if (best.isNull()) {
        if (error) *error = damaged(reader);
        return std::nullopt;
    }
    return best;
}

// Whether an uncompressed Targa file is as long as its header says; the reader would take
// whatever follows, the footer included, for pixels.
bool tgaHoldsItsPixels(const QByteArray& bytes) {
    const auto at = [&](int i) { return quint64(quint8(bytes[i])); };
    if (bytes.size() < 18) return false;
    if (at(2) > 3) return true; // run-length encoded: the reader finds the end itself
    const quint64 map = (at(5) | at(6) << 8) * ((at(7) + 7) / 8);
    const quint64 pixels = (at(12) | at(13) << 8) * (at(14) | at(15) << 8) * ((at(16) + 7) / 8);
    return 18 + at(0) + map + pixels <= quint64(bytes.size());
}

// Qt reads only Targa files that end in the footer of version 2 of the format; older files,
// and many programs' files today, have none. The footer says only that no extension area
// follows, so adding one changes nothing of the picture.
QByteArray withTgaFooter(const QByteArray& bytes) {
    static const QByteArray kSignature("TRUEVISION-XFILE.\0", 18);
    if (bytes.endsWith(kSignature)) return bytes;
    return bytes + QByteArray(8, '\0') + kSignature;
}

FileIdentity identityOf(const struct stat& st) {
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                        qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Whether reading the file again gives the same picture: formats that can hold several
// pictures or frames are left out.
bool readsTheSameAgain(Format format) {
    switch (format) {
    case Format::Gif:
    case Format::WebP:
    case Format::Tiff:
    case Format::Icon:
    case Format::Cursor:
        return false;
    default:
        return true;
    }
}

// Whether reading the file again in a paint could keep the window waiting on a server (a
// file system it cannot ask about counts as such).
bool onRemoteFileSystem(int fd) {
    struct statfs fs {};
    return ::fstatfs(fd, &fs) != 0 || posix::isRemoteFileSystem(fs);
}

// Reads the picture at `path`; when `expected` is given, only from the file it identifies.
std::optional<Picture> load(const QString& path, QString* error, Delivery delivery,
                            const FileIdentity* expected) {
    // Opened by the name's own bytes, so a name that is not UTF-8 opens too.
    const QByteArray name = shell::encodeLocalName(path);
    struct stat st {};
    if (path.isEmpty() || ::stat(name.constData(), &st) != 0)
        return failed(error, "The file does not exist.");
    if (S_ISDIR(st.st_mode)) return failed(error, "This is a folder, not a picture.");
    const QFileInfo info(path);
    QFile file;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        return failed(error, QString::fromLocal8Bit(std::strerror(err)));
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0)
        return failed(error, QString::fromLocal8Bit(std::strerror(errno)));
    const FileIdentity identity = identityOf(opened);
    if (expected && identity != *expected)
        return failed(error, "The file has changed since the picture was shown.");
    if (file.size() > kMaxFileBytes) return failed(error, "The file is too large for a picture.");
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) return failed(error, "The file is empty.");

    const QString suffix = info.suffix().toLower();
    const Format format = sniffFormat(bytes.left(64), suffix);
    std::optional<PictureSource> source;
    if (readsTheSameAgain(format) && !onRemoteFileSystem(fd))
        source = PictureSource{path, identity};
    std::optional<QImage> image;
    PictureKind kind = PictureKind::Bitmap;
    switch (format) {
    case Format::Bmp:
        image = readRaster(bytes, "bmp", error);
        break;
    case Format::PackedDib: {
        const QByteArray bmp = bmpFromPackedDib(bytes);
        if (bmp.isEmpty()) return failed(error, "The bitmap header is damaged.");
        image = readRaster(bmp, "bmp", error);
        break;
    }
    case Format::Gif:
        image = readRaster(bytes, "gif", error);
        break;
    case Format::Jpeg:
        if (delivery == Delivery::Bands) {
            if (std::shared_ptr<BandReader> bands = openJpegBands(bytes))
                return Picture{QImage(), PictureKind::Bitmap, std::move(bands), source};
        }
        image = readRaster(bytes, "jpeg", error);
        break;
    case Format::Icon:
    case Format::Cursor:
        image = readIcon(bytes, error);
        kind = PictureKind::Icon;
        break;
    case Format::Wmf:
        image = renderWmf(bytes, error);
        kind = PictureKind::Metafile;
        break;
    case Format::Emf:
        image = renderEmf(bytes, error);
        kind = PictureKind::Other;
        break;
    case Format::Png:
        image = readRaster(bytes, "png", error);
        break;
    case Format::WebP:
        image = readRaster(bytes, "webp", error);
        break;
    case Format::Tiff:
        image = readRaster(bytes, "tiff", error);
        break;
    case Format::Tga:
        if (!tgaHoldsItsPixels(bytes)) return failed(error, "The picture is cut short.");
        image = readRaster(withTgaFooter(bytes), "tga", error);
        break;
    case Format::Xpm:
        image = readRaster(bytes, "xpm", error);
        break;
    case Format::Svg:
        image = readRaster(bytes, "svg", error);
        kind = PictureKind::Other;
        break;
    case Format::Unknown:
        return failed(error, "The file is not a picture of a known kind.");
    }
    if (!image) return std::nullopt;
    return Picture{std::move(*image), kind, nullptr, source};
}

} // namespace

std::optional<Picture> loadPicture(const QString& path, QString* error, Delivery delivery) {
    return load(path, error, delivery, nullptr);
}

std::optional<Picture> reloadPicture(const PictureSource& source, QString* error) {
    return load(source.path, error, Delivery::Bands, &source.identity);
}

} // namespace zarvi::picture
