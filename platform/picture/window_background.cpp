#include "platform/picture/window_background.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include <QtGui/qguiapplication_platform.h>

#include "platform/picture/jpeg_bands.h"
#include <xcb/xcb.h>

namespace zarvi::picture {
namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* connection() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

const xcb_visualtype_t* findVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == id) return visuals.data;
    return nullptr;
}

// Whether a window of this depth and visual takes the bytes of a QImage::Format_RGB32 line as
// they are: 32 bits a pixel, red, green and blue in the low three bytes, in our byte order.
bool takesRgb32(const xcb_setup_t* setup, uint8_t depth, xcb_visualid_t visual) {
    const xcb_visualtype_t* type = findVisual(setup, visual);
    if (!type || type->_class != XCB_VISUAL_CLASS_TRUE_COLOR || type->red_mask != 0xff0000 ||
        type->green_mask != 0xff00 || type->blue_mask != 0xff)
        return false;
    const uint8_t ours = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST
                                                                       : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup->image_byte_order != ours) return false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats))
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
    return false;
}

} // namespace

bool windowBackgroundsAvailable() {
    return connection() != nullptr;
}

Background setWindowBackground(QWindow* window, QSize size, const DrawBand& draw) {
    xcb_connection_t* c = connection();
    if (!c || !window || size.isEmpty() || window->devicePixelRatio() != 1.0)
        return Background::Unavailable;
    // X pixmaps and requests measure in 16 bits.
    if (size.width() > 32767 || size.height() > 32767) return Background::Unavailable;
    const auto win = xcb_window_t(window->winId());
    const xcb_setup_t* setup = xcb_get_setup(c);

    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, win), nullptr), &std::free);
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, win), nullptr), &std::free);
    if (!geometry || !attributes || !takesRgb32(setup, geometry->depth, attributes->visual))
        return Background::Unavailable;

    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    const Reply<xcb_generic_error_t> refused(
        xcb_request_check(c, xcb_create_pixmap_checked(c, geometry->depth, pixmap, win,
                                                       uint16_t(size.width()),
                                                       uint16_t(size.height()))),
        &std::free);
    if (refused) return Background::Unavailable; // too large for the server's memory
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);

    const int lineBytes = size.width() * 4;
    const qint64 requestBytes = qint64(xcb_get_maximum_request_length(c)) * 4 - 64;
    // A band is all the memory the upload takes on our side; one request stays below the
    // server's limit.
    const int bandLines = int(std::clamp<qint64>(
        std::min<qint64>(picture::linesPerBand(size.width()), requestBytes / lineBytes), 1,
        size.height()));
    QImage band(size.width(), bandLines, QImage::Format_RGB32);
    bool drawn = !band.isNull();
    for (int top = 0; drawn && top < size.height(); top += bandLines) {
        const int lines = std::min(bandLines, size.height() - top);
        drawn = draw(band, top, lines);
        if (drawn)
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(size.width()),
                          uint16_t(lines), 0, int16_t(top), 0, geometry->depth,
                          uint32_t(lines * lineBytes), band.constBits());
    }
    // The server keeps the pixmap while it is the background; our names for it can go.
    if (drawn) xcb_change_window_attributes(c, win, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_free_gc(c, gc);
    xcb_free_pixmap(c, pixmap);
    if (drawn) xcb_clear_area(c, 0, win, 0, 0, 0, 0);
    xcb_flush(c);
    return drawn ? Background::Set : Background::DrawFailed;
}

DrawBand drawImageOver(const QImage& image, const QColor& base) {
    return [image, base](QImage& band, int top, int) {
        band.fill(base);
        QPainter painter(&band);
        painter.drawImage(QPoint(0, -top), image);
        return true;
    };
}

} // namespace zarvi::picture
