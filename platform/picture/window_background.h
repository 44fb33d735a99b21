#pragma once
// A picture held by the X server as a window's background: the server repaints the window from
// it by itself, so the program keeps no copy of the pixels and the window needs no buffer of
// its own.

#include <QImage>
#include <QSize>
#include <QWindow>
#include <functional>

namespace zarvi::picture {

// Whether this session's windows can take a picture as their background (the X11 platform).
bool windowBackgroundsAvailable();

// Draws lines top to top + lines - 1 of the picture into the first lines of `band`
// (Format_RGB32, as wide as the picture); false when the picture turns out damaged.
using DrawBand = std::function<bool(QImage& band, int top, int lines)>;

enum class Background {
    Set,         // the picture is the window's background, and the window repainted
    Unavailable, // the display cannot take it: nothing was drawn, the caller paints
    DrawFailed,  // a band could not be drawn: the window is unchanged
};

// Makes a picture of `size`, drawn from the top down in bands of about 256 KiB by `draw`, the
// background of `window`. Unavailable on another platform, for a window whose pixels are not
// 24-bit true colour in our byte order, a window scaled for a dense screen (device pixel ratio
// other than 1), or a picture larger than the server's pixmaps or its memory.
Background setWindowBackground(QWindow* window, QSize size, const DrawBand& draw);

// Draws `image` over `base` as a painter would at the window's top-left corner.
DrawBand drawImageOver(const QImage& image, const QColor& base);

} // namespace zarvi::picture
