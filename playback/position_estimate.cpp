#include "playback/position_estimate.h"

#include <algorithm>
#include <cstdlib>

namespace zarvi::playback {

namespace {

long long msBetween(PositionEstimate::Clock::time_point from,
                    PositionEstimate::Clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

} // namespace

void PositionEstimate::read(long long positionMs, long long lengthMs, Clock::time_point at,
                            long long trustedMs) {
    // The first read after a change is taken as it is; a later one must find the play where
    // the clock moved it since the read before.
    moving_ = !readAt_ ||
              std::llabs(positionMs - (positionMs_ + msBetween(*readAt_, at))) <= kAgreementMs;
    readAt_ = at;
    positionMs_ = positionMs;
    lengthMs_ = lengthMs;
    trustedMs_ = std::min<long long>(trustedMs, kTrusted.count());
}

std::optional<long long> PositionEstimate::at(Clock::time_point now) const {
    if (!readAt_ || !moving_ || now < *readAt_) return std::nullopt;
    const long long since = msBetween(*readAt_, now);
    if (since >= trustedMs_) return std::nullopt;
    const long long guess = positionMs_ + since;
    // Past the end a play ends or starts again: only the device can tell which.
    if (lengthMs_ > 0 && guess > lengthMs_) return std::nullopt;
    return guess;
}

} // namespace zarvi::playback
