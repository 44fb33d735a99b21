// The about box's spray with fixed random sequences: the parameters a click draws, the pixels and
// colours of a first run at the edges of its rules, and the pace it keeps on its own clock. Also
// the device list as the box asks for it.
#include <QTest>

#include "about/mcidevices.h"
#include "about/spray.h"

using namespace zarvi::about;
using namespace std::chrono_literals;

namespace {

// Hands out the given numbers in order; drawing past the end is a fault of the code under test
// (more draws than its rules make), so it is recorded and answered with 0.
class Sequence {
public:
    explicit Sequence(QList<double> values) : values_(std::move(values)) {}
    Random random() {
        return [this] {
            if (next_ < values_.size()) return values_[next_++];
            overrun_ = true;
            return 0.0;
        };
    }
    void add(const QList<double>& more) { values_ += more; }
    bool allDrawn() const { return next_ == values_.size() && !overrun_; }
    int drawn() const { return next_; }

private:
    QList<double> values_;
    qsizetype next_ = 0;
    bool overrun_ = false;
};

struct Dot {
    int x, y;
    SprayColour colour;
    friend bool operator==(const Dot&, const Dot&) = default;
};

// Changes made to the state after the spray is made, before its first run.
struct Preset {
    float Level = 192, LevelStep = -1; // -1: as drawn
    float TintR = 150, TintG = 150, TintB = 150;
};

// A small deterministic generator for the runs that draw thousands of numbers.
Random lcg(uint32_t seed) {
    auto state = std::make_shared<uint32_t>(seed);
    return [state] {
        *state = *state * 1664525u + 1013904223u;
        return (*state >> 8) * 0x1.0p-24;
    };
}

} // namespace

Q_DECLARE_METATYPE(Dot)
Q_DECLARE_METATYPE(Preset)

namespace {
// Readable in a failed comparison.
QStringList text(const QList<Dot>& dots) {
    QStringList lines;
    for (const Dot& d : dots)
        lines << QString::asprintf("(%d,%d) rgb %d,%d,%d", d.x, d.y, d.colour.r, d.colour.g,
                                   d.colour.b);
    return lines;
}
QString text(const SprayColour& c) {
    return QString::asprintf("rgb %d,%d,%d", c.r, c.g, c.b);
}
} // namespace

class TstSpray : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Draws in the written order: [run longer?, (steps), level step, jitter, size, density,
    // drift, axis only?, delay]; "near" sends halves to the even neighbour.
    void pixelDrawsParameters_data() {
        QTest::addColumn<QList<double>>("draws");
        QTest::addColumn<int>("Steps");
        QTest::addColumn<float>("LevelStep");
        QTest::addColumn<int>("Jitter");
        QTest::addColumn<int>("MaxSize");
        QTest::addColumn<float>("Density");
        QTest::addColumn<float>("Drift");
        QTest::addColumn<bool>("AxisOnly");
        QTest::addColumn<int>("Delay");
        QTest::newRow("halves: 0.5 is not above 0.5, 37.5 goes to 38")
            << QList<double>{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5} << 1 << 0.005f << 38 << 4
            << 0.5f << 0.5f << false << 200;
        QTest::newRow("longer runs: 4.5 goes to 4, delay 0.5 to 0")
            << QList<double>{0.9, 0.5, 0.99, 0.1, 0.999, 0.0, 0.0, 0.75, 0.00125} << 4 << 0.0099f
            << 8 << 7 << 0.0f << 0.0f << true << 0;
        QTest::newRow("the extremes")
            << QList<double>{0.99, 0.99, 0.0, 0.0, 0.0, 0.001, 0.999, 0.51, 0.999} << 7 << 0.0f << 0
            << 1 << 0.001f << 0.999f << true << 400;
        QTest::newRow("shortest of the longer runs")
            << QList<double>{0.51, 0.0, 0.0, 0.999, 0.5, 0.3, 0.3, 0.2, 0.5} << 2 << 0.0f << 75 << 4
            << 0.3f << 0.3f << false << 200;
    }
    void pixelDrawsParameters() {
        QFETCH(QList<double>, draws);
        Sequence seq(draws);
        Spray spray(21, 15, seq.random());
        QVERIFY(seq.allDrawn());
        const SprayParameters& p = spray.parameters();
        QTEST(int(p.Steps), "Steps");
        QTEST(p.LevelStep, "LevelStep");
        QTEST(int(p.Jitter), "Jitter");
        QCOMPARE(p.MinSize, 1);
        QTEST(int(p.MaxSize), "MaxSize");
        QTEST(p.Density, "Density");
        QTEST(p.Drift, "Drift");
        QTEST(p.AxisOnly, "AxisOnly");
        QTEST(int(p.Delay), "Delay");
        QCOMPARE(p.LevelFloor, 128);
        QCOMPARE(p.LevelCeiling, 255);
        // The brush starts in the middle (integer halves), the tint grey, the level at 192.
        const SprayState& s = spray.state();
        QCOMPARE(s.PosX, 10);
        QCOMPARE(s.PosY, 7);
        QCOMPARE(s.TintR, 150.0f);
        QCOMPARE(s.TintG, 150.0f);
        QCOMPARE(s.TintB, 150.0f);
        QCOMPARE(s.Level, 192.0f);
        QCOMPARE(s.Falling, false);
    }

    // A click takes effect at the start of the next run: new speed, sizes, density and
    // brightness, while the brush, the tint and the direction of the brightness stay; once set,
    // AxisOnly stays set.
    void clickKeepsBrushAndTint() {
        Sequence seq({0.9, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.9, 0.5});
        Spray spray(40, 40, seq.random());
        QVERIFY(spray.parameters().AxisOnly);
        SprayState& s = spray.state();
        s.PosX = 3;
        s.PosY = 30;
        s.TintR = 10;
        s.TintG = 20;
        s.TintB = 30;
        s.Falling = true;
        s.Level = 140;
        spray.requestPixel();
        QCOMPARE(spray.parameters().Delay, 200); // nothing yet
        // The new parameters, then a run whose brush does not move (size 1), which draws nothing.
        seq.add({0.2, 0.9, 0.2, 0.0, 0.3, 0.3, 0.1, 0.9, /* run: */ 0.2, 0.5, 0.5, 0.5});
        QList<Dot> dots;
        spray.runOnce([&](int x, int y, SprayColour c) { dots << Dot{x, y, c}; });
        QVERIFY(seq.allDrawn());
        QVERIFY(dots.isEmpty());
        const SprayParameters& p = spray.parameters();
        QCOMPARE(p.Steps, 1);
        QCOMPARE(p.LevelStep, 0.009f);
        QCOMPARE(p.Jitter, 15);
        QCOMPARE(p.MaxSize, 1);
        QCOMPARE(p.Density, 0.3f);
        QCOMPARE(p.AxisOnly, true);
        QCOMPARE(p.Delay, 360);
        QCOMPARE(s.Level, 192.0f);
        QCOMPARE(s.Falling, true);
        QCOMPARE(s.PosX, 3);
        QCOMPARE(s.PosY, 30);
        QCOMPARE(s.TintR, 10.0f);
        QCOMPARE(s.TintB, 30.0f);
    }

    // One run after the first parameters. Pixel draws as above; a run draws [size, step x,
    // step y, (axis), (three tints)] and then [row, column, intensity] per pixel.
    void firstRun_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<double>>("draws");
        QTest::addColumn<Preset>("preset");
        QTest::addColumn<QList<Dot>>("dots");
        QTest::addColumn<int>("PosX");
        QTest::addColumn<int>("PosY");
        QTest::addColumn<SprayColour>("tint");
        const SprayColour grey{150, 150, 150};
        const SprayColour g112{112, 112, 112}; // 150 × 192 / 255
        using L = QList<double>;
        // Pixel's draws of the cases: steps, level step, jitter, max size, density, drift, axis
        // only, delay.
        const L sparse{0.4, 0.5, 0.0, 0.5, 0.01, 0.0, 0.2, 0.0};         // 1, max size 4, 0.01
        const L axis{0.9, 0.0, 0.0, 0.0, 0.2, 0.25, 0.0, 0.75, 0.0};     // 2, max size 2, axis only
        const L longRuns{0.9, 0.99, 0.0, 0.0, 0.5, 0.07, 0.0, 0.2, 0.0}; // 7, max size 4, 0.07
        const L bigBrush{0.4, 0.0, 0.0, 0.999, 0.07, 0.0, 0.2, 0.0};     // 1, max size 7
        const L jitterDrift{0.4, 0.0, 0.995, 0.2, 0.25, 0.99, 0.2, 0.0}; // jitter 75, drift 0.99
        const L dense{0.4, 0.0, 0.0, 0.2, 0.75, 0.0, 0.2, 0.0};          // max size 2, 0.75

        // Size 3, steps (+1, -1), two steps of near(9 × 0.01) = 0 pixels.
        QTest::newRow("density near 0: the brush moves, nothing is drawn")
            << 20 << 20 << sparse + L{0.5, 0.75, 0.25} << Preset{} << QList<Dot>{} << 12 << 8
            << grey;
        // Size 2, steps (+1, -1); t = near(2 × 0.25) = 0 keeps the horizontal step. Three steps of
        // one pixel each, in rows PosY+1..PosY+2 and columns PosX+1..PosX+2.
        QTest::newRow("axis only, t = 0 at 0.25: horizontal")
            << 20 << 20
            << axis + L{0.5, 0.9, 0.1, 0.25} + L{0.0, 0.5, 0.3, 0.99, 0.0, 0.3, 0.5, 0.0, 0.3}
            << Preset{} << QList<Dot>{{12, 12, g112}, {14, 11, g112}, {15, 11, g112}} << 13 << 10
            << grey;
        QTest::newRow("axis only, t = 1 just above 0.25: vertical")
            << 20 << 20
            << axis + L{0.5, 0.9, 0.1, 0.26} + L{0.0, 0.0, 0.7, 0.0, 0.0, 0.7, 0.0, 0.0, 0.7}
            << Preset{} << QList<Dot>{{12, 11, g112}, {12, 10, g112}, {12, 9, g112}} << 10 << 7
            << grey;
        // Size 4 in a 10 × 10 picture: the brush may go down to row 10 - 4 = 6, covering rows 7
        // to 10 (one past the picture). The second step pushes it past: back to 6, run over,
        // the other six steps never come.
        QTest::newRow("past the bottom: put back on the edge, the run ends")
            << 10 << 10 << longRuns + L{0.75, 0.5, 0.7} + L{0.0, 0.5, 0.5} << Preset{}
            << QList<Dot>{{7, 10, g112}} << 5 << 6 << grey;
        QTest::newRow("past the right edge") << 10 << 10 << longRuns + L{0.75, 0.9, 0.5} << Preset{}
                                             << QList<Dot>{} << 6 << 5 << grey;
        // Size 8, steps (-4, -7): row 5 - 7 = -2 is above the top.
        QTest::newRow("past the top: put at -1") << 10 << 10 << bigBrush + L{0.999, 0.2, 0.0}
                                                 << Preset{} << QList<Dot>{} << 1 << -1 << grey;
        QTest::newRow("past the left: put at -1") << 10 << 10 << bigBrush + L{0.999, 0.0, 0.2}
                                                  << Preset{} << QList<Dot>{} << -1 << 1 << grey;
        // Both the bottom and the right are passed: the bottom is tested first and ends the run,
        // the column stays where it went.
        QTest::newRow("past the bottom and the right at once: the bottom wins")
            << 10 << 10 << longRuns + L{0.75, 0.9, 0.9} << Preset{} << QList<Dot>{} << 7 << 6
            << grey;
        // Drift 0.99: red 254.5 + 0.988 clamps to 255, green 0.3 - 0.99 to 0, blue stays. Jitter
        // 75: intensity 117 + 150 × 0.99 = 265.5 gives red 265, taken as 255; then 117.
        QTest::newRow("tint clamped, components above 255 taken as 255")
            << 20 << 20 << jitterDrift + L{0.5, 0.9, 0.5} + L{0.999, 0.0, 0.5} + L{0.0, 0.0, 0.99,
                                                                                   0.0, 0.0, 0.0}
            << Preset{192, -1, 254.5f, 0.3f, 100}
            << QList<Dot>{{13, 12, {255, 0, 104}}, {14, 12, {117, 0, 45}}} << 12 << 10
            << SprayColour{255, 0, 100};
        // Level 254.995 with step 0.01: up to 255.005, then a pixel that only turns, then down.
        // Two steps of near(4 × 0.75) = 3 pixels.
        const L samePlace{0, 0, 0.5};
        const SprayColour g149{149, 149, 149};
        QTest::newRow("brightness turns at the ceiling, one pixel for the turn")
            << 20 << 20
            << dense + L{0.5, 0.9, 0.5} + samePlace + samePlace + samePlace + samePlace +
                   samePlace + samePlace
            << Preset{254.995f, 0.01f} << QList<Dot>{{13, 12, grey}, {13, 12, grey}, {13, 12, g149},
                                                     {14, 12, g149}, {14, 12, g149}, {14, 12, g149}}
            << 12 << 10 << grey;
    }
    void firstRun() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QList<double>, draws);
        QFETCH(Preset, preset);
        Sequence seq(draws);
        Spray spray(width, height, seq.random());
        SprayState& s = spray.state();
        s.Level = preset.Level;
        if (preset.LevelStep >= 0) spray.parameters().LevelStep = preset.LevelStep;
        s.TintR = preset.TintR;
        s.TintG = preset.TintG;
        s.TintB = preset.TintB;
        QList<Dot> seen;
        spray.runOnce([&](int x, int y, SprayColour c) { seen << Dot{x, y, c}; });
        QFETCH(QList<Dot>, dots);
        QCOMPARE(text(seen), text(dots));
        QVERIFY2(seq.allDrawn(),
                 qPrintable(QString("drew %1 of %2").arg(seq.drawn()).arg(draws.size())));
        QTEST(int(s.PosX), "PosX");
        QTEST(int(s.PosY), "PosY");
        QFETCH(SprayColour, tint);
        const SprayColour after{int(s.TintR), int(s.TintG), int(s.TintB)};
        QCOMPARE(text(after), text(tint));
    }

    // The wait after each pixel is on the spray's clock: Delay × 10 + 1 counts, none for 0.
    void pixelTimeFollowsDelay() {
        Spray spray(100, 100, lcg(1));
        spray.parameters().Delay = 400;
        QCOMPARE(spray.pixelTime(), kPixelTime + 4001 * kCountTime);
        spray.parameters().Delay = 1;
        QCOMPARE(spray.pixelTime(), kPixelTime + 11 * kCountTime);
        spray.parameters().Delay = 0;
        QCOMPARE(spray.pixelTime(), kPixelTime);
    }

    // Whatever the frames, the spray draws as many pixels as its clock allows: never more than
    // the time given pays for, and short frames add up instead of each drawing a pixel.
    void advanceKeepsThePace() {
        for (int frameUs : {10, 1000, 16000, 100000}) {
            Spray spray(100, 100, lcg(7));
            SprayParameters& p = spray.parameters();
            p.Delay = 400;
            p.Density = 1;
            p.MaxSize = 7;
            p.Steps = 7;
            int pixels = 0;
            const auto frame = std::chrono::microseconds(frameUs);
            const int frames = int(1s / frame);
            for (int i = 0; i < frames; ++i)
                spray.advance(frame, [&](int, int, SprayColour) { ++pixels; });
            const double paid = double(std::chrono::nanoseconds(frames * frame).count()) /
                                double(spray.pixelTime().count());
            QVERIFY2(pixels <= paid + 1,
                     qPrintable(QString("%1 frames: %2 pixels").arg(frameUs).arg(pixels)));
            QVERIFY2(pixels >= 0.85 * paid,
                     qPrintable(QString("%1 frames: %2 pixels").arg(frameUs).arg(pixels)));
        }
    }

    // After a stall only kMaxCatchUp is made up; with nothing to draw, time still passes.
    void stallsAndEmptyRuns() {
        Spray spray(100, 100, lcg(3));
        spray.parameters().Delay = 400;
        spray.parameters().Density = 1;
        int pixels = 0;
        spray.advance(10s, [&](int, int, SprayColour) { ++pixels; });
        QVERIFY(pixels <= kMaxCatchUp / spray.pixelTime() + 1);
        QVERIFY(pixels > 0);
        Spray empty(100, 100, lcg(4));
        empty.parameters().Density = 0;
        pixels = 0;
        empty.advance(50ms, [&](int, int, SprayColour) { ++pixels; });
        QCOMPARE(pixels, 0);
    }

    // The box asks for the count, then each name, into buffers of 12: names padded with blanks
    // to 13, failed replies as 13 blanks, the count read as its leading number.
    void deviceList_data() {
        QTest::addColumn<QStringList>("replies"); // "!" fails
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("list");
        QTest::newRow("two devices")
            << QStringList{"2", "waveaudio", "MPEGVideo"}
            << QStringList{"sysinfo all quantity", "sysinfo all name 1", "sysinfo all name 2"}
            << QString("waveaudio    \r\nMPEGVideo    ");
        QTest::newRow("a failed name leaves blanks; 2.5 devices are 2")
            << QStringList{"2.5 devices", "!", "sequencer"}
            << QStringList{"sysinfo all quantity", "sysinfo all name 1", "sysinfo all name 2"}
            << QString("             \r\nsequencer    ");
        QTest::newRow("a failed count lists nothing")
            << QStringList{"!"} << QStringList{"sysinfo all quantity"} << QString();
    }
    void deviceList() {
        QFETCH(QStringList, replies);
        QStringList sent;
        const QString list =
            mciDeviceList([&](const QString& command, QString* reply, int capacity) {
                sent << command;
                [&] { QCOMPARE(capacity, 12); }();
                const QString answer = replies.value(sent.size() - 1);
                if (answer == "!") return 263;
                *reply = answer.left(capacity - 1);
                return 0;
            });
        QTEST(sent, "commands");
        QTEST(list, "list");
    }

    // This engine's own four devices.
    void engineDevices() {
        QCOMPARE(mciDevicesText(sendToEngine),
                 QString("MCI devices on this system:\r\n\r\nwaveaudio    \r\nsequencer    \r\n"
                         "avivideo     \r\nMPEGVideo    "));
    }
};

QTEST_GUILESS_MAIN(TstSpray)
#include "tst_spray.moc"
