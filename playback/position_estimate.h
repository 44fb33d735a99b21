#pragma once
// The place of a play between two reads of the device: the last place read, moved on by the
// time since. Asking the engine costs a pipeline query; a play runs at the clock's pace, so
// most of the position timer's ticks need none. A read is trusted for a bounded time, and only
// while the reads find the play where the clock put it: a play that stalls, stops or jumps
// unseen is read at every tick until it moves at the clock's pace again.

#include <chrono>
#include <optional>

namespace zarvi::playback {

class PositionEstimate {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kTrusted{1000};
    static constexpr long long kAgreementMs = 50; // a read this close to the guess agrees

    // The device answered `positionMs` at `at`; `lengthMs` (0: unknown) bounds what follows,
    // and the guesses from it last `trustedMs` at most (a caller that shows a time reads again
    // before that time shows another second).
    void read(long long positionMs, long long lengthMs, Clock::time_point at,
              long long trustedMs = kTrusted.count());
    // The play changed (started, stopped, sought): the next place is read.
    void forget() { readAt_.reset(); }
    // The place at `now`, or nullopt when the device must be asked: nothing read since the
    // last change, the read too old or past the end, or the play not seen moving.
    std::optional<long long> at(Clock::time_point now) const;
    // The length given with the last read.
    long long lengthMs() const { return lengthMs_; }

private:
    std::optional<Clock::time_point> readAt_;
    long long positionMs_ = 0;
    long long lengthMs_ = 0;
    long long trustedMs_ = 0;
    bool moving_ = false;
};

} // namespace zarvi::playback
