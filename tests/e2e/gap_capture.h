#pragma once
// A capturing audio sink that keeps the time between buffers: where a buffer is due later
// than the previous one ended (another pipeline started, or one waited), the capture gets the
// silence a listener would hear there. It takes 16-bit or float frames of one or two channels
// at kGapCaptureRate and keeps them as mono 16-bit samples, in memory, and counts the changes
// of format after the first buffer: where a real output would open a new stream.

#include <QString>
#include <QVector>

namespace zarvi::e2e {

inline constexpr int kGapCaptureRate = 44100;

// Registers the element and empties the capture. The description is for ZARVI_AUDIO_SINK.
QString gapCaptureSinkDescription();
QVector<qint16> gapCaptureSamples();
int gapCaptureFormatChanges();

} // namespace zarvi::e2e
