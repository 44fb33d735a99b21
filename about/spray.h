#pragma once
// The about box's decoration: a square brush that wanders over the picture and sprays pixels of
// a slowly drifting tint. Plain logic with no widget: the picture hands in its size, a random
// source and a plot function, so a test can give a fixed sequence and read every pixel.
//
// The spray used to be paced by spinning a counter after each pixel. Here each piece of work has
// a time on the spray's own clock instead (a pixel, the wait after it, the pause between runs),
// and the picture runs the spray for as long as real time has passed since its last frame. The
// visible speed is the same; the processor is idle in between.

#include <chrono>
#include <cstdint>
#include <functional>

namespace zarvi::about {

// Uniform numbers in [0, 1); each call is a new draw.
using Random = std::function<double()>;

// A generator seeded from the clock.
Random clockSeededRandom();

struct SprayColour {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const SprayColour&, const SprayColour&) = default;
};

// Draws one pixel; (x, y) may lie one column right of or one row below the picture (the brush
// may overhang those edges by one), where nothing is to be drawn.
using Plot = std::function<void(int x, int y, SprayColour colour)>;

// What `Pixel` draws: the speed, the brush size range, the density and the brightness.
struct SprayParameters {
    int16_t Steps = 1;   // a run has Steps + 1 steps
    float LevelStep = 0; // change of Level per pixel
    uint8_t LevelFloor = 128, LevelCeiling = 255;
    int16_t Jitter = 0; // random spread of a pixel's intensity around Level
    int16_t MinSize = 1, MaxSize = 1;
    float Density = 0;     // pixels per step = Size² × Density
    float Drift = 0;       // size of the tint's random walk per run
    bool AxisOnly = false; // runs go only horizontally or vertically; once set, stays set
    int16_t Delay = 0;     // length of the wait after each pixel, in counts of ten
};

// Where the brush is and what it sprays. The brush covers rows PosY+1 to PosY+Size and columns
// PosX+1 to PosX+Size.
struct SprayState {
    int16_t PosY = 0, PosX = 0;
    int16_t Size = 1;
    int16_t StepX = 0, StepY = 0;
    float Level = 192;
    bool Falling = false;
    float TintR = 150, TintG = 150, TintB = 150;
};

// The spray's clock: one count of the old per-pixel spin, the drawing of one pixel, and the
// pause at the end of each run where pending events ran. With these the slowest spray
// (Delay 400) draws about 10,000 pixels a second, an average one about 20,000.
inline constexpr std::chrono::nanoseconds kCountTime{25};
inline constexpr std::chrono::nanoseconds kPixelTime{2000};
inline constexpr std::chrono::nanoseconds kYieldTime{100000};
// After a stall (a modal box, a busy machine) the spray catches up at most this much at once.
inline constexpr std::chrono::nanoseconds kMaxCatchUp{std::chrono::milliseconds(100)};

class Spray {
public:
    // A picture of `width` × `height` pixels: the brush in its centre, a grey tint, and a first
    // set of parameters drawn from `random`.
    Spray(int width, int height, Random random);

    // Draws new parameters; the brush, the tint and Falling stay as they are.
    void Pixel();
    // A click on the picture: new parameters from the start of the next run, as the clicks
    // came between runs.
    void requestPixel() { pixelRequested_ = true; }

    // Runs the spray for `elapsed` of its own clock (at most kMaxCatchUp at a time); the time
    // the last piece overran is owed to the next call.
    void advance(std::chrono::nanoseconds elapsed, const Plot& plot);
    // Runs exactly one run (for tests).
    void runOnce(const Plot& plot);

    // The wait after each pixel, on the spray's clock.
    std::chrono::nanoseconds pixelTime() const;

    SprayParameters& parameters() { return p_; }
    SprayState& state() { return s_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::chrono::nanoseconds next(const Plot& plot);
    bool beginRun();
    bool moveBrush(); // false when an edge ended the run
    void drawPixel(const Plot& plot);

    const int width_, height_;
    Random rnd_;
    SprayParameters p_;
    SprayState s_;
    bool pixelRequested_ = false;
    bool inRun_ = false;
    int stepsLeft_ = 0;
    int pixelsLeft_ = 0;
    std::chrono::nanoseconds credit_{0};
};

} // namespace zarvi::about
