#pragma once
// Endless, gapless loop of one wave file on the audio output: the stand-in for the platform's
// "play this sound asynchronously in a loop" and "purge" calls.
//
// The output is autoaudiosink, or the override of ZARVI_AUDIO_SINK (platform/gst/sinks.h).
// Bus messages arrive through the calling thread's Qt event loop, whichever its dispatcher:
// the loop only restarts while that thread runs its event loop.

#include <QString>

namespace zarvi::sound {

// Starts looping `wavePath` and returns at once: true when the file prerolled and the loop
// runs, false when it cannot be played (missing, not a wave, no decoder for its codec,
// corrupt, no output) within a short bounded wait. Any loop already running is stopped
// first, whatever the result.
bool playLoop(const QString& wavePath);

// Stops the loop; harmless when nothing plays.
void purge();

// True while a loop started by playLoop runs (false after purge or a playback error).
bool isLooping();

} // namespace zarvi::sound
