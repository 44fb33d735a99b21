// The image viewer window: owner, tool style, natural size, Esc.
#include <QTest>

#include "playback/frmimage.h"

using zarvi::FrmImage;

class TstFrmImage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toolWindowOwnedByTheMainWindow() {
        QWidget owner;
        auto* viewer = new FrmImage(&owner);
        QCOMPARE(viewer->objectName(), QStringLiteral("frmImage"));
        QCOMPARE(viewer->parentWidget(), &owner);
        QVERIFY(viewer->isWindow());
        QCOMPARE(viewer->windowType(), Qt::Tool);
        QVERIFY(!(viewer->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(viewer->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(viewer->isHidden());
    }

    void naturalSizeAndUnscaledDrawing() {
        QWidget owner;
        FrmImage viewer(&owner);
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.setPixel(63, 47, qRgb(0, 0, 255));
        viewer.setPicture(image);
        QCOMPARE(viewer.size(), QSize(64, 48));
        QCOMPARE(viewer.minimumSize(), viewer.maximumSize()); // not resizable
        const QImage shown = viewer.grab().toImage();
        QCOMPARE(shown.size(), QSize(64, 48));
        QCOMPARE(QColor(shown.pixel(0, 0)), QColor(Qt::red));
        QCOMPARE(QColor(shown.pixel(63, 47)), QColor(0, 0, 255));

        // larger than any screen: still not scaled
        viewer.setPicture(QImage(5000, 4000, QImage::Format_RGB32));
        QCOMPARE(viewer.size(), QSize(5000, 4000));
    }

    void escapeHidesOtherKeysDoNot() {
        QWidget owner;
        FrmImage viewer(&owner);
        viewer.setPicture(QImage(10, 10, QImage::Format_RGB32));
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QTest::keyClick(&viewer, Qt::Key_A);
        QVERIFY(viewer.isVisible());
        QTest::keyClick(&viewer, Qt::Key_Escape);
        QVERIFY(!viewer.isVisible());
        QCOMPARE(viewer.pictureSize(), QSize(10, 10)); // hidden, not destroyed
    }
};

QTEST_MAIN(TstFrmImage)
#include "tst_frmimage.moc"
