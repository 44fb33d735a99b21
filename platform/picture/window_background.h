#pragma once
// A picture held by the X server as a window's background: the server repaints the window from
// it by itself, so the program keeps no copy of the pixels and the window needs no buffer of
// its own.

#include <QColor>
#include <QImage>
#include <QWindow>

namespace zarvi::picture {

// Whether this session's windows can take a picture as their background (the X11 platform).
bool windowBackgroundsAvailable();

// Draws `image` over `base`, as a painter would at the window's top-left corner, into a pixmap
// of the X server and makes it the background of `window`, repainting the window at once.
// False, with nothing changed, where the display cannot take it (another platform, a window
// whose pixels are not 24-bit true colour, a picture larger than the server's pixmaps, a window
// scaled for a dense screen); the caller then paints the picture itself.
bool setWindowBackground(QWindow* window, const QImage& image, const QColor& base);

} // namespace zarvi::picture
