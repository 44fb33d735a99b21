#include "platform/picture/metafile.h"

#include <QPainter>
#include <QtEndian>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/picture/emf_player.h"
#include "platform/picture/wmf_library.h"

namespace zarvi::picture {
namespace {

quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
qint16 s16(const QByteArray& b, qsizetype at) {
    return qint16(u16(b, at));
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
qint32 s32(const QByteArray& b, qsizetype at) {
    return qint32(u32(b, at));
}

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

bool plausibleSize(QSize size, QString* error) {
    if (size.width() <= 0 || size.height() <= 0)
        return fail(error, "The metafile gives no picture size.");
    if (qint64(size.width()) * size.height() > kMaxMetafilePixels)
        return fail(error, "The metafile's picture size is too large to draw.");
    return true;
}

// --- WMF ---------------------------------------------------------------------------------

constexpr qsizetype kPlaceableSize = 22;
constexpr qsizetype kWmfHeaderSize = 18;

// Checks the standard header at `at` and walks the records up to META_EOF.
bool checkWmfRecords(const QByteArray& b, qsizetype at, QString* error) {
    if (b.size() < at + kWmfHeaderSize) return fail(error, "The metafile ends inside its header.");
    const quint16 type = u16(b, at);
    if ((type != 1 && type != 2) || u16(b, at + 2) != 9)
        return fail(error, "The metafile header is damaged.");
    qsizetype pos = at + kWmfHeaderSize;
    while (pos + 6 <= b.size()) {
        const quint64 words = u32(b, pos);
        const quint16 function = u16(b, pos + 4);
        if (words < 3 || pos + words * 2 > quint64(b.size()))
            return fail(error, "The metafile is damaged: a record runs past the end of the file.");
        if (function == 0x0000) return true; // META_EOF
        pos += qsizetype(words * 2);
    }
    return fail(error, "The metafile is damaged: it ends without its closing record.");
}

struct WmfApi {
    const WmfLibrary& library;
    wmfAPI* api = nullptr;
    explicit WmfApi(const WmfLibrary& library) : library(library) {}
    WmfApi(const WmfApi&) = delete;
    WmfApi& operator=(const WmfApi&) = delete;
    ~WmfApi() { reset(); }
    void reset() {
        if (api) library.apiDestroy(api);
        api = nullptr;
    }
};

QString wmfErrorText(wmf_error_t code) {
    switch (code) {
    case wmf_E_InsMem:
        return "Not enough memory to draw the metafile.";
    case wmf_E_BadFormat:
    case wmf_E_EOF:
        return "The metafile is damaged.";
    default:
        return QString("The metafile could not be drawn (libwmf error %1).").arg(int(code));
    }
}

} // namespace

std::optional<QImage> renderWmf(const QByteArray& bytes, QString* error) {
    const bool placeable = bytes.size() >= 4 && u32(bytes, 0) == 0x9AC6CDD7u;
    QSize size;
    wmfD_Rect box{};
    if (placeable) {
        if (bytes.size() < kPlaceableSize) {
            fail(error, "The metafile ends inside its header.");
            return std::nullopt;
        }
        const int left = s16(bytes, 6), top = s16(bytes, 8);
        const int right = s16(bytes, 10), bottom = s16(bytes, 12);
        const int unitsPerInch = u16(bytes, 14);
        if (unitsPerInch == 0) {
            fail(error, "The metafile header is damaged.");
            return std::nullopt;
        }
        const double inchesWide = std::abs(right - left) / double(unitsPerInch);
        const double inchesHigh = std::abs(bottom - top) / double(unitsPerInch);
        size = QSize(int(std::lround(inchesWide * kMetafileDpi)),
                     int(std::lround(inchesHigh * kMetafileDpi)));
        // libwmf measures in points from the header's top-left corner; giving it the exact
        // box instead of its own (widened by pen widths) keeps the drawing unscaled.
        box.TL = {0, 0};
        box.BR = {float(inchesWide * 72), float(inchesHigh * 72)};
        if (!plausibleSize(size, error)) return std::nullopt;
    }
    if (!checkWmfRecords(bytes, placeable ? kPlaceableSize : 0, error)) return std::nullopt;

    const WmfLibrary* library = wmfLibrary();
    if (!library) {
        fail(error, "The metafile library (libwmf) is not installed.");
        return std::nullopt;
    }
    WmfApi handle(*library);
    wmfAPI_Options options{};
    options.function = library->gdFunction;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (library->apiCreate(&handle.api, flags, &options) != wmf_E_None) {
        handle.api = nullptr; // wmf_api_create destroys what it made on failure
        fail(error, "The metafile library could not start (are its fonts installed?).");
        return std::nullopt;
    }
    wmfAPI* api = handle.api;
    // libwmf only reads the buffer, but its interface is not const.
    QByteArray data = bytes;
    wmf_error_t status =
        library->memOpen(api, reinterpret_cast<unsigned char*>(data.data()), long(data.size()));
    wmfD_Rect scanned{};
    if (status == wmf_E_None) status = library->scan(api, 0, &scanned);
    if (status != wmf_E_None) {
        fail(error, wmfErrorText(status));
        return std::nullopt;
    }
    if (!placeable) {
        // Without a header there is no physical size: one logical unit is one pixel, as
        // when such a file is played on a screen.
        unsigned int width = 0, height = 0;
        library->displaySize(api, &width, &height, 72, 72);
        size = QSize(int(width), int(height));
        box = scanned;
        if (!plausibleSize(size, error)) return std::nullopt;
    }

    // The gd device draws like GDI (exact colours, no smoothing); its PNG comes back through
    // the sink, and the device frees its own image when it closes.
    QByteArray png;
    wmf_gd_t* device = WMF_GD_GetData(api);
    device->type = wmf_gd_png;
    device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
    device->sink.context = &png;
    device->sink.function = [](void* context, char* buffer, int length) {
        static_cast<QByteArray*>(context)->append(buffer, length);
        return length;
    };
    device->bbox = box;
    device->width = unsigned(size.width());
    device->height = unsigned(size.height());
    status = library->play(api, 0, &box);
    if (status != wmf_E_None) {
        fail(error, wmfErrorText(status));
        return std::nullopt;
    }
    handle.reset(); // the device has written its PNG by now at the latest
    QImage image;
    if (!image.loadFromData(png, "png") || image.size() != size) {
        fail(error, "The metafile could not be drawn.");
        return std::nullopt;
    }
    return image;
}

// --- EMF ---------------------------------------------------------------------------------

namespace {

constexpr qsizetype kEmfHeaderSize = 88;

bool checkEmfRecords(const QByteArray& b, QString* error) {
    if (b.size() < kEmfHeaderSize) return fail(error, "The metafile ends inside its header.");
    const quint32 headerSize = u32(b, 4);
    const quint32 declaredBytes = u32(b, 48);
    if (u32(b, 0) != 1 || headerSize < kEmfHeaderSize || headerSize % 4 != 0 ||
        headerSize > quint32(b.size()))
        return fail(error, "The metafile header is damaged.");
    if (declaredBytes > quint32(b.size()))
        return fail(error, "The metafile is damaged: the file is shorter than its header says.");
    const qsizetype end = qsizetype(declaredBytes);
    qsizetype pos = qsizetype(headerSize);
    while (pos + 8 <= end) {
        const quint32 type = u32(b, pos);
        const quint32 length = u32(b, pos + 4);
        if (length < 8 || length % 4 != 0 || pos + qint64(length) > end)
            return fail(error, "The metafile is damaged: a record runs past the end of the file.");
        if (type == 14) return true; // EMR_EOF
        pos += length;
    }
    return fail(error, "The metafile is damaged: it ends without its closing record.");
}

} // namespace

std::optional<QImage> renderEmf(const QByteArray& bytes, QString* error) {
    if (!checkEmfRecords(bytes, error)) return std::nullopt;
    // rclBounds is inclusive and in device units; rclFrame is inclusive, in 0.01 mm.
    const qint64 boundsWidth = qint64(s32(bytes, 16)) - s32(bytes, 8) + 1;
    const qint64 boundsHeight = qint64(s32(bytes, 20)) - s32(bytes, 12) + 1;
    const qint64 frameWidth = qint64(s32(bytes, 32)) - s32(bytes, 24);
    const qint64 frameHeight = qint64(s32(bytes, 36)) - s32(bytes, 28);
    QSize size;
    if (frameWidth > 0 && frameHeight > 0)
        size = QSize(int(std::llround(frameWidth * kMetafileDpi / 2540.0)),
                     int(std::llround(frameHeight * kMetafileDpi / 2540.0)));
    else if (boundsWidth > 0 && boundsHeight > 0 && boundsWidth <= INT32_MAX &&
             boundsHeight <= INT32_MAX)
        size = QSize(int(boundsWidth), int(boundsHeight));
    if (!plausibleSize(size, error)) return std::nullopt;

    // The drawing is in the reference device's units. The frame, converted to those units,
    // is what fills the natural size (the bounds may cover only the part that was drawn);
    // without a usable reference device the bounds fill it.
    const qint32 deviceWidth = s32(bytes, 72), deviceHeight = s32(bytes, 76);
    const qint32 millimetresWide = s32(bytes, 80), millimetresHigh = s32(bytes, 84);
    const bool referenceKnown =
        deviceWidth > 0 && deviceHeight > 0 && millimetresWide > 0 && millimetresHigh > 0;
    const QSizeF devicePerMm = referenceKnown ? QSizeF(double(deviceWidth) / millimetresWide,
                                                       double(deviceHeight) / millimetresHigh)
                                              : QSizeF(kMetafileDpi / 25.4, kMetafileDpi / 25.4);
    QTransform deviceToImage;
    if (frameWidth > 0 && frameHeight > 0 && referenceKnown) {
        // device units -> 0.01 mm -> pixels at kMetafileDpi, the frame's corner at 0,0
        const double toPixels = kMetafileDpi / 2540.0;
        deviceToImage = QTransform(100.0 / devicePerMm.width() * toPixels, 0, 0,
                                   100.0 / devicePerMm.height() * toPixels,
                                   -s32(bytes, 24) * toPixels, -s32(bytes, 28) * toPixels);
    } else {
        const double sx = boundsWidth > 0 ? size.width() / double(boundsWidth) : 1;
        const double sy = boundsHeight > 0 ? size.height() / double(boundsHeight) : 1;
        deviceToImage = QTransform(sx, 0, 0, sy, -s32(bytes, 8) * sx, -s32(bytes, 12) * sy);
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        fail(error, "Not enough memory to draw the metafile.");
        return std::nullopt;
    }
    image.fill(Qt::transparent);
    QPainter painter(&image);
    emf::Player(painter, deviceToImage, devicePerMm, QSizeF(size), int(u16(bytes, 56))).play(bytes);
    painter.end();
    return image;
}

} // namespace zarvi::picture
