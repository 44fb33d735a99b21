#include "about/spray.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "playback/playback_text.h"

namespace zarvi::about {
namespace {

using std::chrono::nanoseconds;

int16_t near(double x) {
    return int16_t(playback::roundEven(x));
}

float clampedTint(float tint) {
    return std::clamp(tint, 0.0f, 255.0f);
}

int component(float tint, float intensity) {
    const long long c = playback::roundEven(double(tint) * double(intensity)) / 255;
    return int(std::min(c, 255LL));
}

} // namespace

Random clockSeededRandom() {
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    auto generator = std::make_shared<std::mt19937_64>(uint64_t(now));
    // 53 random bits as a double: never 1.0, unlike some generate_canonical implementations.
    return [generator] { return double((*generator)() >> 11) * 0x1.0p-53; };
}

Spray::Spray(int width, int height, Random random)
    : width_(width), height_(height), rnd_(std::move(random)) {
    s_.PosY = int16_t(height / 2);
    s_.PosX = int16_t(width / 2);
    s_.TintR = s_.TintG = s_.TintB = 150;
    Pixel();
}

// The draws come in the order they are written; a fixed sequence gives fixed parameters.
void Spray::Pixel() {
    if (rnd_() > 0.5)
        p_.Steps = near(rnd_() * 5 + 2);
    else
        p_.Steps = 1;
    p_.LevelStep = float(rnd_() * 0.01);
    s_.Level = 192;
    p_.LevelFloor = 128;
    p_.LevelCeiling = 255;
    p_.Jitter = near(rnd_() * 75);
    p_.MinSize = 1;
    p_.MaxSize = near(rnd_() * 6 + 1);
    p_.Density = float(rnd_());
    p_.Drift = float(rnd_());
    if (rnd_() > 0.5) p_.AxisOnly = true;
    p_.Delay = near(rnd_() * 400);
}

nanoseconds Spray::pixelTime() const {
    const nanoseconds wait = p_.Delay != 0 ? (p_.Delay * 10 + 1) * kCountTime : nanoseconds(0);
    return kPixelTime + wait;
}

void Spray::advance(nanoseconds elapsed, const Plot& plot) {
    credit_ += std::min(elapsed, kMaxCatchUp);
    // Every run ends with a pause of kYieldTime, so this ends whatever the parameters.
    while (credit_ > nanoseconds(0))
        credit_ -= next(plot);
}

void Spray::runOnce(const Plot& plot) {
    do {
        next(plot);
    } while (inRun_ || pixelsLeft_ > 0);
}

// One piece of work and its time: a pixel and the wait after it, the start of a run or of a
// step (no time of their own), or the pause at the end of a run.
nanoseconds Spray::next(const Plot& plot) {
    if (pixelsLeft_ > 0) {
        drawPixel(plot);
        --pixelsLeft_;
        return pixelTime();
    }
    if (!inRun_) {
        if (!beginRun()) return kYieldTime;
        inRun_ = true;
        return nanoseconds(0);
    }
    if (stepsLeft_ == 0 || !moveBrush()) {
        inRun_ = false;
        return kYieldTime;
    }
    --stepsLeft_;
    pixelsLeft_ = near(int16_t(s_.Size * s_.Size) * double(p_.Density));
    return nanoseconds(0);
}

// A run's size, direction and tint; false when the brush would not move.
bool Spray::beginRun() {
    if (pixelRequested_) {
        pixelRequested_ = false;
        Pixel();
    }
    s_.Size = near((p_.MaxSize - p_.MinSize + 1) * rnd_() + p_.MinSize);
    const int s = s_.Size - 1;
    s_.StepX = near(2 * s * rnd_() - s);
    s_.StepY = near(2 * s * rnd_() - s);
    if (p_.AxisOnly) {
        const int t = near(2 * rnd_());
        if (t != 0)
            s_.StepX = 0;
        else
            s_.StepY = 0;
    }
    if (s_.StepX == 0 && s_.StepY == 0) return false;
    if (p_.Drift != 0) {
        s_.TintR += float(2 * p_.Drift * rnd_() - p_.Drift);
        s_.TintG += float(2 * p_.Drift * rnd_() - p_.Drift);
        s_.TintB += float(2 * p_.Drift * rnd_() - p_.Drift);
        s_.TintR = clampedTint(s_.TintR);
        s_.TintG = clampedTint(s_.TintG);
        s_.TintB = clampedTint(s_.TintB);
    }
    stepsLeft_ = p_.Steps + 1;
    return true;
}

// A brush pushed past an edge is put back on it (at -1 on the top and left) and the run ends.
bool Spray::moveBrush() {
    s_.PosY = int16_t(s_.PosY + s_.StepY);
    s_.PosX = int16_t(s_.PosX + s_.StepX);
    if (s_.PosY > height_ - s_.Size) {
        s_.PosY = int16_t(height_ - s_.Size);
        return false;
    }
    if (s_.PosX > width_ - s_.Size) {
        s_.PosX = int16_t(width_ - s_.Size);
        return false;
    }
    if (s_.PosY < -1) {
        s_.PosY = -1;
        return false;
    }
    if (s_.PosX < -1) {
        s_.PosX = -1;
        return false;
    }
    return true;
}

void Spray::drawPixel(const Plot& plot) {
    // One test per pixel: the turn at the floor or ceiling takes a pixel of its own.
    if (s_.Falling) {
        if (p_.LevelFloor < s_.Level)
            s_.Level -= p_.LevelStep;
        else
            s_.Falling = false;
    } else {
        if (p_.LevelCeiling > s_.Level)
            s_.Level += p_.LevelStep;
        else
            s_.Falling = true;
    }
    const int y = int(std::floor((1 - s_.Size) * rnd_() + s_.PosY + s_.Size));
    const int x = int(std::floor((1 - s_.Size) * rnd_() + s_.PosX + s_.Size));
    float intensity = float(2 * p_.Jitter * rnd_() - p_.Jitter + s_.Level);
    if (intensity < 0) intensity = 0;
    plot(x, y,
         {component(s_.TintR, intensity), component(s_.TintG, intensity),
          component(s_.TintB, intensity)});
}

} // namespace zarvi::about
