// The spray picture at the device pixel ratio of the screen (run at scale 1, 1.5 and 2): the
// spray works on device pixels, and the widget shows them one to one, not enlarged.
#include <QApplication>
#include <QtTest>
#include <cmath>

#include "about/spraypicture.h"

using namespace zarvi::about;

class TstSprayPicture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawnAtDevicePixels() {
        const QSize size(100, 120);
        SprayPicture picture(size, clockSeededRandom());
        picture.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picture));
        const qreal ratio = picture.devicePixelRatioF();
        QCOMPARE(ratio, qgetenv("QT_SCALE_FACTOR").isEmpty()
                            ? 1.0
                            : qgetenv("QT_SCALE_FACTOR").toDouble());
        picture.start();
        // A drawn density near 0 sprays nothing, as it should; here it must draw.
        picture.spray().parameters().Density = 1;
        QTRY_VERIFY(picture.pixelsDrawn() > 500);
        picture.stop();
        const QImage image = picture.image();
        const QSize pixels(int(std::ceil(size.width() * ratio)),
                           int(std::ceil(size.height() * ratio)));
        QCOMPARE(image.size(), pixels);
        QCOMPARE(image.devicePixelRatio(), ratio);
        QCOMPARE(picture.spray().width(), pixels.width());
        QCOMPARE(picture.spray().height(), pixels.height());
        // What shows is the image itself, pixel for pixel.
        const QImage shown = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), pixels);
        int differ = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                differ += shown.pixel(x, y) != image.pixel(x, y);
        QCOMPARE(differ, 0);
    }
};

QTEST_MAIN(TstSprayPicture)
#include "tst_spray_picture.moc"
