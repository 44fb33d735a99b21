// The position slider draws again only when its handle moves, and tells the value at which it
// next moves: both measured against where the style draws the handle.
#include <QImage>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>
#include <memory>

#include "widgets/position_slider.h"

using zarvi::PositionSlider;

namespace {

class Probe : public PositionSlider {
public:
    using PositionSlider::PositionSlider;
    int paints = 0;
    QRegion painted; // what the last redraws covered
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
        painted += e->region();
        PositionSlider::paintEvent(e);
    }
};

int paintsAfter(Probe& s, int value) {
    QCoreApplication::processEvents(); // what was due before
    s.paints = 0;
    s.painted = QRegion();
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

    // Drawn only where the handle moved, the window holds what a whole redraw would show:
    // the handle at its new place, nothing of it left at the old one, the groove filled to it.
    void aMoveLeavesWhatAWholeRedrawShows_data() {
        QTest::addColumn<QString>("styleName");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("inverted");
        for (const QString& name : QStyleFactory::keys())
            for (const bool horizontal : {true, false})
                for (const bool inverted : {false, true})
                    QTest::addRow("%s %s%s", qPrintable(name),
                                  horizontal ? "horizontal" : "vertical",
                                  inverted ? " inverted" : "")
                        << name << horizontal << inverted;
    }
    void aMoveLeavesWhatAWholeRedrawShows() {
        QFETCH(QString, styleName);
        QFETCH(bool, horizontal);
        QFETCH(bool, inverted);
        std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        QWidget window;
        window.setStyle(style.get());
        // A band under the slider, as in the window: what shows through is drawn again too.
        QPalette palette = window.palette();
        QImage band(3, 3, QImage::Format_RGB32);
        band.fill(Qt::darkCyan);
        band.setPixel(1, 1, qRgb(250, 250, 0));
        palette.setBrush(QPalette::Window, QBrush(band));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.resize(180, 180);
        Probe s(horizontal ? Qt::Horizontal : Qt::Vertical, &window);
        s.setStyle(style.get());
        s.setInvertedAppearance(inverted);
        s.setRange(0, 30000);
        s.setGeometry(horizontal ? QRect(10, 70, 160, 24) : QRect(70, 10, 24, 160));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        paintsAfter(s, 1); // drawn whole once
        for (const int value : {5000, 5200, 5400, 12000, 29000, 30000, 15000}) {
            QVERIFY(paintsAfter(s, value) >= 1);
            QVERIFY2(s.painted.boundingRect() != s.rect(), qPrintable(QString::number(value)));
            const QImage onScreen = window.screen()->grabWindow(window.winId()).toImage();
            const QImage whole = window.grab().toImage();
            QCOMPARE(onScreen.convertToFormat(QImage::Format_RGB32),
                     whole.convertToFormat(QImage::Format_RGB32));
        }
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
