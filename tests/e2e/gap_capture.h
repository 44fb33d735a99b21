#pragma once
// A capturing audio sink that keeps the time between buffers: where a buffer is due later
// than the previous one ended (another pipeline started, or one waited), the capture gets the
// silence a listener would hear there. Mono 16-bit samples at kGapCaptureRate, in memory.

#include <QString>
#include <QVector>

namespace zarvi::e2e {

inline constexpr int kGapCaptureRate = 44100;

// Registers the element and empties the capture. The description is for ZARVI_AUDIO_SINK.
QString gapCaptureSinkDescription();
QVector<qint16> gapCaptureSamples();

} // namespace zarvi::e2e
