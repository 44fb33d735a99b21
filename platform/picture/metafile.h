#pragma once
// Drawing Windows metafiles (.wmf) and enhanced metafiles (.emf) at their natural size.
//
// WMF is drawn by libwmf's gd device, which draws like GDI (exact colours, no smoothing);
// EMF is played record by record onto a QPainter (emf_player.h). Before either sees a file,
// its header and the chain of record sizes are checked here, so a truncated or damaged file
// is refused with a reason instead of being half-read.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace zarvi::picture {

// Pixels per inch of the screen a metafile's physical size is shown at.
inline constexpr int kMetafileDpi = 96;

// The largest picture we draw, in pixels: a bigger natural size is a damaged header or a
// drawing no window could hold.
inline constexpr qint64 kMaxMetafilePixels = qint64(16384) * 16384;

std::optional<QImage> renderWmf(const QByteArray& bytes, QString* error);
std::optional<QImage> renderEmf(const QByteArray& bytes, QString* error);

} // namespace zarvi::picture
