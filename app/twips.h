#pragma once
// Window positions and sizes are stored in twips: 1440 per logical inch.

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace zarvi {

inline double twipsPerPixelX() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? 1440.0 / s->logicalDotsPerInchX() : 15.0;
}
inline double twipsPerPixelY() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? 1440.0 / s->logicalDotsPerInchY() : 15.0;
}
inline long long pixelsToTwipsX(int px) {
    return std::llround(px * twipsPerPixelX());
}
inline long long pixelsToTwipsY(int px) {
    return std::llround(px * twipsPerPixelY());
}
inline int twipsToPixelsX(long long tw) {
    return int(std::lround(tw / twipsPerPixelX()));
}
inline int twipsToPixelsY(long long tw) {
    return int(std::lround(tw / twipsPerPixelY()));
}

} // namespace zarvi
