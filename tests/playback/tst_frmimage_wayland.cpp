// The image viewer on a Wayland compositor (weston's headless back end, started here, its
// output read back with weston-screenshooter): the viewer paints a picture read from a file
// into Qt's window buffer and drops the decoded copy; when Qt asks for the picture again it
// reads the file again, what the screen shows is what painting the decoded picture showed, and
// a file changed or removed since is not shown as the picture that was read.
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

#include "playback/frmimage.h"
#include "tests/picture/jpeg_fixtures.h"
#include "tests/playback/viewer_fixtures.h"
#include "tests/support/weston_server.h"

using zarvi::FrmImage;
using namespace fixtures;
namespace picture = zarvi::picture;

namespace {

// The compositor's whole output, or a null image when it cannot be taken.
QImage screenshot() {
    QTemporaryDir dir;
    QProcess shooter;
    shooter.setWorkingDirectory(dir.path());
    shooter.start("weston-screenshooter", {});
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0) return {};
    const QStringList files = QDir(dir.path()).entryList({"*.png"});
    if (files.isEmpty()) return {};
    return QImage(dir.filePath(files.first())).convertToFormat(QImage::Format_RGB32);
}

// Whether `part` is somewhere on `screen`, pixel for pixel.
bool showsSomewhere(const QImage& screen, const QImage& part) {
    const auto rowAt = [&](int x, int y, int row) {
        return std::memcmp(screen.constScanLine(y + row) + x * 4, part.constScanLine(row),
                           size_t(part.width()) * 4) == 0;
    };
    for (int y = 0; y + part.height() <= screen.height(); ++y)
        for (int x = 0; x + part.width() <= screen.width(); ++x) {
            if (screen.pixel(x, y) != part.pixel(0, 0) || !rowAt(x, y, 0)) continue;
            int row = 1;
            while (row < part.height() && rowAt(x, y, row))
                ++row;
            if (row == part.height()) return true;
        }
    return false;
}

// How many of Qt's window buffers (shared memory with the compositor) mapped in this process
// could hold `size` pixels.
int windowBuffersFor(QSize size) {
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly)) return -1;
    int count = 0;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (!line.contains("memfd:wayland-shm")) continue;
        const QList<QByteArray> range = line.left(line.indexOf(' ')).split('-');
        const qint64 bytes =
            range.value(1).toLongLong(nullptr, 16) - range.value(0).toLongLong(nullptr, 16);
        if (bytes >= qint64(size.width()) * size.height() * 4) ++count;
    }
    return count;
}

bool onScreen(const QImage& expected) {
    return showsSomewhere(screenshot(), expected);
}

// The picture in `path` as the viewer is given it, and as the old painting showed it.
std::optional<picture::Picture> load(const FrmImage& viewer, const QString& path) {
    return picture::loadPicture(path, nullptr, viewer.pictureDelivery());
}
QImage paintedFrom(const QString& path, const QColor& window) {
    return painted(picture::loadPicture(path)->image, window);
}

} // namespace

class TstFrmImageWayland : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private Q_SLOTS:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QString("wayland"));
        if (QStandardPaths::findExecutable("weston-screenshooter").isEmpty())
            QSKIP("weston-screenshooter is missing: the screen cannot be read back");
        QVERIFY(screenshot().width() > 0);
    }

    void readsTheFileAgainOnlyWhenQtAsks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("firstPaintDecodes"); // a JPEG is decoded as it is painted
        QTest::newRow("JPEG, band by band") << "photo.jpg" << jpeg(photo({700, 300}), 90) << 1;
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            gradient(QSize(300, 200), QImage::Format_ARGB32).save(&buffer, "png");
        }
        QTest::newRow("PNG, half transparent") << "half.png" << png << 0;
    }
    void readsTheFileAgainOnlyWhenQtAsks() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, firstPaintDecodes);
        const QString path = write(dir_.filePath(name), bytes);
        QVERIFY(!path.isEmpty());
        QWidget owner;
        owner.resize(200, 100);
        owner.show();
        FrmImage viewer(&owner);
        QVERIFY(viewer.setPicture(*load(viewer, path)));
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        const QImage expected = paintedFrom(path, viewer.palette().window().color());
        QTRY_VERIFY_WITH_TIMEOUT(onScreen(expected), 10000);
        QVERIFY(!viewer.keepsDecodedPicture());
        QCOMPARE(viewer.fileDecodes(), firstPaintDecodes);

        // Frames of other windows, and the focus going back and forth, repaint nothing here.
        for (int i = 0; i < 10; ++i) {
            owner.update();
            owner.activateWindow();
            viewer.activateWindow();
            QTest::qWait(30);
        }
        QVERIFY(onScreen(expected));
        QCOMPARE(viewer.fileDecodes(), firstPaintDecodes);

        // Hidden, the viewer gives back Qt's buffer; shown again, Qt paints the window anew,
        // and the file gives the picture once.
        QCOMPARE(windowBuffersFor(expected.size()), 1);
        viewer.hide();
        QTRY_COMPARE(windowBuffersFor(expected.size()), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!onScreen(expected), 10000);
        viewer.show();
        QTRY_VERIFY_WITH_TIMEOUT(onScreen(expected), 10000);
        QCOMPARE(viewer.fileDecodes(), firstPaintDecodes + 1);
        QVERIFY(!viewer.keepsDecodedPicture());

        // A second picture of another size, while the viewer is shown.
        const QString second = write(dir_.filePath("second.jpg"), jpeg(photo({160, 420}), 85));
        QVERIFY(viewer.setPicture(*load(viewer, second)));
        const QImage secondExpected = paintedFrom(second, viewer.palette().window().color());
        QTRY_VERIFY_WITH_TIMEOUT(onScreen(secondExpected), 10000);
        QCOMPARE(viewer.size(), QSize(160, 420));
        QVERIFY(!viewer.keepsDecodedPicture());
    }

    // What the picture's file became before the viewer had to paint it again.
    void aChangedFileIsNotShownAsTheOldOne_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("rewritten in place") << "rewrite";
        QTest::newRow("replaced by another file") << "replace";
        QTest::newRow("removed") << "remove";
    }
    void aChangedFileIsNotShownAsTheOldOne() {
        QFETCH(QString, change);
        const QString path = write(dir_.filePath(change + ".jpg"), jpeg(photo({320, 240}), 90));
        const QByteArray other = jpeg(photo({320, 240}).mirrored(true, true), 90);
        QWidget owner;
        FrmImage viewer(&owner);
        QVERIFY(viewer.setPicture(*load(viewer, path)));
        viewer.show();
        const QColor window = viewer.palette().window().color();
        const QImage old = paintedFrom(path, window);
        QTRY_VERIFY_WITH_TIMEOUT(onScreen(old), 10000);
        viewer.hide();

        if (change == "rewrite") {
            QVERIFY(!write(path, other).isEmpty());
        } else if (change == "replace") {
            const QString next = write(dir_.filePath("next.jpg"), other);
            QVERIFY(QFile::remove(path) && QFile::rename(next, path));
        } else {
            QVERIFY(QFile::remove(path));
        }
        QSignalSpy lost(&viewer, &FrmImage::pictureLost);
        viewer.show();
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 10000);
        QCOMPARE(lost.at(0).at(0).toString(), path);
        QVERIFY(!lost.at(0).at(1).toString().isEmpty());
        // The window buffer got neither picture, and no second attempt is made. The compositor
        // may still show the window's buffer from before it was hidden until the frame of the
        // failed paint reaches it; that frame must replace it.
        QTRY_VERIFY_WITH_TIMEOUT(!onScreen(old), 10000);
        const QImage screen = screenshot();
        QVERIFY(!showsSomewhere(screen, old));
        if (change != "remove") QVERIFY(!showsSomewhere(screen, paintedFrom(path, window)));
        viewer.hide();
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QCOMPARE(viewer.fileDecodes(), 2); // the first paint and the failed one
        QCOMPARE(lost.count(), 1);
    }
};

int main(int argc, char** argv) {
    // A renderer whose output can be read back, and screenshots allowed.
    zarvi::testing::WestonServer weston({"--use-pixman", "--debug"});
    QApplication app(argc, argv);
    TstFrmImageWayland test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frmimage_wayland.moc"
