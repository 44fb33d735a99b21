// The position slider draws again only when its handle moves, and tells the value at which it
// next moves: both measured against where the style draws the handle.
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include "widgets/position_slider.h"

using zarvi::PositionSlider;

namespace {

class Probe : public PositionSlider {
public:
    using PositionSlider::PositionSlider;
    int paints = 0;
    // Where the style draws the handle at `value`, as it paints the slider.
    int handleX(int value) const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.sliderPosition = option.sliderValue = value;
        return style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this)
            .x();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        PositionSlider::paintEvent(e);
    }
};

int paintsAfter(Probe& s, int value) {
    QCoreApplication::processEvents(); // what was due before
    s.paints = 0;
    s.setValue(value);
    QCoreApplication::processEvents();
    return s.paints;
}

} // namespace

class TstPositionSlider : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nextStepIsWhereTheHandleMoves_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("maximum");
        QTest::newRow("a song on a wide slider") << 240 << 180000;
        QTest::newRow("half a minute") << 240 << 30000;
        QTest::newRow("narrow") << 40 << 100000;
        QTest::newRow("more pixels than values") << 300 << 100;
    }
    void nextStepIsWhereTheHandleMoves() {
        QFETCH(int, width);
        QFETCH(int, maximum);
        Probe s(Qt::Horizontal);
        s.setRange(0, maximum);
        s.resize(width, 20);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        for (const int from : {0, 1, maximum / 3, maximum / 2 + 7, maximum - 2}) {
            paintsAfter(s, from + 1); // the handle drawn somewhere first
            paintsAfter(s, from);
            const int next = s.nextStepValue();
            QVERIFY2(next > from, qPrintable(QString::number(from)));
            if (next > maximum) { // the handle is at its last place already
                QCOMPARE(s.handleX(maximum), s.handleX(from));
                continue;
            }
            QCOMPARE(s.handleX(next - 1), s.handleX(from));
            QVERIFY(s.handleX(next) != s.handleX(from));
            // no redraw while the handle stays; one when it moves
            QCOMPARE(paintsAfter(s, next - 1), 0);
            QVERIFY(paintsAfter(s, next) >= 1);
        }
        s.setValue(maximum);
        QCOMPARE(s.nextStepValue(), maximum + 1);
    }

    // A new width moves the handle's places: they are measured again.
    void resizedTheStepsFollow() {
        Probe s(Qt::Horizontal);
        s.setRange(0, 60000);
        s.resize(100, 20);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.setValue(1000);
        const int narrow = s.nextStepValue() - 1000;
        s.resize(400, 20);
        QCoreApplication::processEvents();
        const int wide = s.nextStepValue() - 1000;
        QVERIFY2(wide < narrow, qPrintable(QStringLiteral("%1 %2").arg(wide).arg(narrow)));
        QCOMPARE(s.handleX(s.nextStepValue() - 1), s.handleX(1000));
        QVERIFY(s.handleX(s.nextStepValue()) != s.handleX(1000));
    }
};

QTEST_MAIN(TstPositionSlider)
#include "tst_position_slider.moc"
