// The image viewer on a real X server (Xvfb, started here): the server holds the picture as the
// window's background, and what the window shows is what painting the picture would show, also
// after another window covered it and after the picture changed.
#include <QApplication>
#include <QBackingStore>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "playback/frmimage.h"
#include "tests/picture/jpeg_fixtures.h"
#include "tests/playback/viewer_fixtures.h"

using zarvi::FrmImage;
using namespace fixtures;

namespace {

bool haveX = false;

QImage onScreen(const QWidget& window) {
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TstFrmImageX11 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        if (!haveX) QSKIP("no X server to test on (xvfb)");
    }

    void showsWhatPaintingWould_data() {
        QTest::addColumn<QImage>("picture");
        QTest::newRow("opaque, taller than a band of the upload")
            << gradient(QSize(640, 480), QImage::Format_RGB32);
        QTest::newRow("half transparent over the window's colour")
            << gradient(QSize(300, 200), QImage::Format_ARGB32);
        QTest::newRow("palette") << gradient(QSize(33, 17), QImage::Format_Indexed8);
        QTest::newRow("grey") << gradient(QSize(50, 70), QImage::Format_Grayscale8);
        QTest::newRow("one pixel") << gradient(QSize(1, 1), QImage::Format_RGB32);
    }
    void showsWhatPaintingWould() {
        QFETCH(QImage, picture);
        QWidget owner;
        FrmImage viewer(&owner);
        viewer.move(0, 0);
        viewer.setPicture(picture);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.pictureHeldByServer());
        QCOMPARE(viewer.size(), picture.size());
        const QImage expected = painted(picture, viewer.palette().window().color());
        QCOMPARE(onScreen(viewer), expected);
        // Qt kept no buffer of the window's pixels.
        QVERIFY(viewer.backingStore() == nullptr || viewer.backingStore()->size().isEmpty());
    }

    // A JPEG goes to the server band by band as it is decoded; the window shows the whole
    // decode. One whose decoding fails leaves the viewer as it was.
    void jpegInBandsShowsTheWholeDecode() {
        QTemporaryDir dir;
        const QString path = write(dir.filePath("a.jpg"), jpeg(photo({700, 300}), 90));
        QVERIFY(!path.isEmpty());
        QWidget owner;
        FrmImage viewer(&owner);
        viewer.move(0, 0);
        QCOMPARE(viewer.pictureDelivery(), zarvi::picture::Delivery::Bands);
        auto banded = zarvi::picture::loadPicture(path, nullptr, viewer.pictureDelivery());
        QVERIFY(banded && banded->bands);
        QString error;
        QVERIFY2(viewer.setPicture(*banded, &error), qPrintable(error));
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.pictureHeldByServer());
        QCOMPARE(viewer.size(), QSize(700, 300));
        const QImage expected =
            zarvi::picture::loadPicture(path)->image.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen(viewer), expected);

        const QString badPath =
            write(dir.filePath("b.jpg"), withBadSecondScan(jpeg(photo({90, 60}), 80, true)));
        QVERIFY(!badPath.isEmpty());
        auto bad = zarvi::picture::loadPicture(badPath, nullptr, viewer.pictureDelivery());
        QVERIFY(bad && bad->bands);
        QVERIFY(!viewer.setPicture(*bad, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(viewer.size(), QSize(700, 300));
        QCOMPARE(viewer.pictureSize(), QSize(700, 300));
        QCOMPARE(onScreen(viewer), expected);
    }

    void keepsThePictureWhenUncoveredAndReplacesIt() {
        QWidget owner;
        FrmImage viewer(&owner);
        viewer.move(0, 0);
        const QImage first = gradient(QSize(200, 150), QImage::Format_RGB32);
        viewer.setPicture(first);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        const QColor window = viewer.palette().window().color();

        QWidget cover;
        cover.setAutoFillBackground(true);
        cover.setPalette(QPalette(Qt::magenta));
        cover.setGeometry(20, 20, 100, 100);
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        cover.hide();
        QTest::qWait(100);
        QCOMPARE(onScreen(viewer), painted(first, window));

        viewer.hide();
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QCOMPARE(onScreen(viewer), painted(first, window));

        // An empty picture is the viewer's to paint again: one pixel of the window's colour.
        viewer.setPicture(QImage());
        QVERIFY(!viewer.pictureHeldByServer());
        QTRY_COMPARE(viewer.size(), QSize(1, 1));
        QTRY_COMPARE(onScreen(viewer).pixel(0, 0), window.rgb());

        // A new picture of another size, while the viewer is on the screen.
        const QImage second = gradient(QSize(120, 260), QImage::Format_ARGB32).mirrored();
        viewer.setPicture(second);
        QTRY_COMPARE(viewer.size(), second.size());
        QTRY_COMPARE(onScreen(viewer), painted(second, window));
        QCOMPARE(viewer.pictureSize(), second.size());
    }
};

int main(int argc, char** argv) {
    // The X server goes first: the application connects to it when it is made.
    QProcess server;
    server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    QByteArray number;
    if (server.waitForStarted(10000))
        while (!server.canReadLine() && server.waitForReadyRead(10000)) {
        }
    number = server.readLine().trimmed();
    haveX = !number.isEmpty();
    if (haveX) {
        qputenv("DISPLAY", ":" + number);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        TstFrmImageX11 test;
        status = QTest::qExec(&test, argc, argv);
    }
    server.terminate();
    server.waitForFinished(5000);
    return status;
}

#include "tst_frmimage_x11.moc"
