// The place of a play between reads of the device: how far a guess may run ahead of the play
// after a pause, a stall, an unseen jump and the end, and when the device must be read again.
#include <QTest>
#include <vector>

#include "playback/position_estimate.h"

using namespace zarvi::playback;
using Clock = PositionEstimate::Clock;

namespace {

// One step of a play: the device read at `ms` on the clock (position >= 0), trusted for
// `trusted` ms, or a guess asked for at `ms` (position < 0) that must give `expected` (-1: the
// device must be asked).
struct Step {
    long long ms;
    long long position;
    long long expected = 0;
    long long trusted = 1000;
};

} // namespace

Q_DECLARE_METATYPE(std::vector<Step>)

class TstPositionEstimate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guessesOnlyWhileThePlayKeepsThePace_data() {
        QTest::addColumn<std::vector<Step>>("steps");
        constexpr long long ask = -1, guess = -1;
        QTest::newRow("nothing read") << std::vector<Step>{{0, guess, ask}};
        QTest::newRow("moves on with the clock for a second")
            << std::vector<Step>{{0, 5000},          {0, guess, 5000},   {400, guess, 5400},
                                 {999, guess, 5999}, {1000, guess, ask}, {5000, guess, ask}};
        QTest::newRow("until the caller's time (the label's next second)")
            << std::vector<Step>{{0, 5000, 0, 300}, {299, guess, 5299}, {300, guess, ask}};
        QTest::newRow("never more than a second")
            << std::vector<Step>{{0, 5000, 0, 5000}, {999, guess, 5999}, {1000, guess, ask}};
        QTest::newRow("a clock gone back is not trusted")
            << std::vector<Step>{{1000, 5000}, {999, guess, ask}};
        QTest::newRow("not past the end")
            << std::vector<Step>{{0, 29800}, {200, guess, 30000}, {201, guess, ask}};
        QTest::newRow("paused or stalled unseen: read until it moves again")
            << std::vector<Step>{{0, 5000},         {600, 5000}, {650, guess, ask}, {700, 5000},
                                 {750, guess, ask}, {800, 5100}, {850, guess, 5150}};
        QTest::newRow("jumped unseen") << std::vector<Step>{
            {0, 5000}, {500, 9000}, {550, guess, ask}, {600, 9100}, {650, guess, 9150}};
        QTest::newRow("a read a little off the guess agrees") << std::vector<Step>{
            {0, 5000}, {1000, 5960}, {1100, guess, 6060}, {2000, 7010}, {2100, guess, 7110}};
        QTest::newRow("a read just beyond agreement does not")
            << std::vector<Step>{{0, 5000}, {1000, 5949}, {1100, guess, ask}};
    }
    void guessesOnlyWhileThePlayKeepsThePace() {
        QFETCH(std::vector<Step>, steps);
        PositionEstimate estimate;
        const Clock::time_point start = Clock::now();
        for (const Step& s : steps) {
            const Clock::time_point at = start + std::chrono::milliseconds(s.ms);
            if (s.position >= 0) {
                estimate.read(s.position, 30000, at, s.trusted);
                continue;
            }
            const std::optional<long long> got = estimate.at(at);
            QCOMPARE(got.value_or(-1), s.expected);
        }
    }

    void aChangeIsReadAfresh() {
        PositionEstimate estimate;
        const Clock::time_point start = Clock::now();
        estimate.read(5000, 30000, start);
        estimate.forget();
        QVERIFY(!estimate.at(start + std::chrono::milliseconds(10)));
        // The first read after a change (a seek back, a new file) is taken as it is.
        estimate.read(1000, 0, start + std::chrono::milliseconds(20));
        QCOMPARE(estimate.at(start + std::chrono::milliseconds(120)).value_or(-1), 1100);
        QCOMPARE(estimate.lengthMs(), 0);
        // An unknown length bounds nothing.
        QCOMPARE(estimate.at(start + std::chrono::milliseconds(1019)).value_or(-1), 1999);
    }
};

QTEST_APPLESS_MAIN(TstPositionEstimate)
#include "tst_position_estimate.moc"
