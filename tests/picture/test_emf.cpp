// Enhanced metafiles as real programs write them (fig2dev, Inkscape), made here from small
// drawings, and one built by hand for the records those two leave out.
#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include "platform/picture/picture.h"
#include "tests/picture/emf_sources.h"
#include "tests/picture/metafile_fixtures.h"

using namespace zarvi::picture;

namespace {

QString chequerPng() {
    QImage image(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return "data:image/png;base64," + QString::fromLatin1(png.toBase64());
}

bool isColour(const QImage& image, QPoint at, QRgb expected, int tolerance = 8) {
    const QRgb c = image.pixel(at);
    return qAlpha(c) > 250 && qAbs(qRed(c) - qRed(expected)) <= tolerance &&
           qAbs(qGreen(c) - qGreen(expected)) <= tolerance &&
           qAbs(qBlue(c) - qBlue(expected)) <= tolerance;
}

bool isEmpty(const QImage& image, QPoint at) {
    return qAlpha(image.pixel(at)) == 0;
}

// Pixels inside `area` drawn dark (text, outlines).
int darkPixels(const QImage& image, QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            n += qAlpha(c) > 128 && qGray(c) < 100;
        }
    return n;
}

} // namespace

class TestEmf : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
        return f.fileName();
    }

    // Runs a converter (installed from the project's package list) on `source`.
    QByteArray convert(const QString& program, const QStringList& arguments,
                       const QString& output) {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            process.kill();
            process.waitForFinished(5000);
            return {};
        }
        QFile f(output);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray fromFig(const QString& name, const char* fig) {
        const QString source = write(name + ".fig", fig);
        const QString output = dir.filePath(name + ".emf");
        return convert("fig2dev", {"-L", "emf", source, output}, output);
    }
    QByteArray fromSvg(const QString& name, const QString& svg) {
        const QString source = write(name + ".svg", svg.toUtf8());
        const QString output = dir.filePath(name + ".emf");
        return convert("inkscape", {"--export-type=emf", "--export-filename=" + output, source},
                       output);
    }
    QImage load(const QString& name, const QByteArray& emf) {
        QString error;
        const auto picture = loadPicture(write(name, emf), &error);
        if (!picture) qWarning() << "not loaded:" << error;
        if (!picture || picture->kind != PictureKind::Other) return {};
        return picture->image;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void fig2devShapesAndText() {
        const QByteArray emf = fromFig("shapes", kShapesFig);
        QVERIFY2(!emf.isEmpty(), "fig2dev made no EMF");
        const QImage image = load("shapes.emf", emf);
        QVERIFY(!image.isNull());
        // 1200 fig units an inch, 96 pixels an inch, from the frame's corner.
        const double left = qFromLittleEndian<qint32>(emf.constData() + 24) * 96 / 2540.0;
        const double top = qFromLittleEndian<qint32>(emf.constData() + 28) * 96 / 2540.0;
        const auto px = [&](int x, int y) {
            return QPoint(qRound(x * 0.08 - left), qRound(y * 0.08 - top));
        };
        // fig2dev leaves a margin of a few pixels around the drawing, 4200 x 1800 units.
        const QSize drawing(qRound(4200 * 0.08), qRound(1800 * 0.08));
        QVERIFY2(image.width() >= drawing.width() && image.width() <= drawing.width() + 16 &&
                     image.height() >= drawing.height() && image.height() <= drawing.height() + 16,
                 qPrintable(QString("%1x%2").arg(image.width()).arg(image.height())));
        QVERIFY(isColour(image, px(2400, 1800), qRgb(0, 255, 0)));
        QVERIFY(isColour(image, px(4800, 1800), qRgb(255, 0, 0)));
        QVERIFY(isEmpty(image, px(4200, 2900)));
        QVERIFY(darkPixels(image, QRect(px(1190, 1500), px(1215, 2100))) > 10); // outline
        QVERIFY(darkPixels(image, QRect(px(1500, 2820), px(2000, 3000))) > 20); // "Hello"
    }

    void fig2devLinesPolygonsArcs() {
        const QByteArray emf = fromFig("lines", kLinesFig);
        QVERIFY2(!emf.isEmpty(), "fig2dev made no EMF");
        const QImage image = load("lines.emf", emf);
        QVERIFY(!image.isNull());
        const double left = qFromLittleEndian<qint32>(emf.constData() + 24) * 96 / 2540.0;
        const double top = qFromLittleEndian<qint32>(emf.constData() + 28) * 96 / 2540.0;
        const auto px = [&](double x, double y) {
            return QPoint(qRound(x * 0.08 - left), qRound(y * 0.08 - top));
        };
        QVERIFY(isColour(image, px(1200, 2100), qRgb(255, 0, 255)));
        QVERIFY(darkPixels(image, QRect(px(2380, 1780), px(2420, 1820))) > 0); // top of the arc
        QVERIFY(isEmpty(image, px(2400, 2300)));                               // not filled
        QVERIFY(isEmpty(image, px(2400, 2600))); // the lower half is not drawn
        int blue = 0, gaps = 0;                  // the dashes
        for (int i = 0; i <= 60; ++i) {
            const QPoint p = px(600 + i * 20, 600 + i * 10);
            if (isColour(image, p, qRgb(0, 0, 255), 60))
                ++blue;
            else if (isEmpty(image, p))
                ++gaps;
        }
        QVERIFY2(blue > 10 && gaps > 10, qPrintable(QString("%1 %2").arg(blue).arg(gaps)));
        QVERIFY(darkPixels(image, QRect(px(600, 3120), px(900, 3300))) > 10); // "Fig"
    }

    void inkscapePathsAndCurves() {
        const QByteArray emf = fromSvg("paths", kShapesSvg);
        QVERIFY2(!emf.isEmpty(), "Inkscape made no EMF");
        const QImage image = load("paths.emf", emf);
        QVERIFY(!image.isNull());
        // Inkscape's frame is the page, give or take the few pixels it rounds up.
        QVERIFY2(qAbs(image.width() - 120) <= 4 && qAbs(image.height() - 80) <= 4,
                 qPrintable(QString("%1x%2").arg(image.width()).arg(image.height())));
        QVERIFY(isColour(image, {40, 30}, qRgb(255, 0, 0)));
        QVERIFY(isColour(image, {10, 30}, qRgb(0, 0, 255), 60));
        QVERIFY(isColour(image, {95, 55}, qRgb(0, 170, 0)));
        QVERIFY(isColour(image, {95, 43}, qRgb(0, 170, 0), 60)); // the curve's top
        QVERIFY(isEmpty(image, {95, 37}));
        QVERIFY(isColour(image, {50, 66}, qRgb(0, 0, 128)));
        QVERIFY(isEmpty(image, {100, 10}));
    }

    void inkscapeBitmapClipAndText() {
        const QByteArray emf = fromSvg("image", QString(kImageSvg).replace("PNG", chequerPng()));
        QVERIFY2(!emf.isEmpty(), "Inkscape made no EMF");
        const QImage image = load("image.emf", emf);
        QVERIFY(!image.isNull());
        // Each of the 4 x 4 squares is 10 pixels, kept sharp (no smoothing asked for), and
        // the top row starts red: the bitmap's rows are not upside down.
        QVERIFY(isColour(image, {10, 10}, qRgb(255, 0, 0), 16));
        QVERIFY(isColour(image, {20, 10}, qRgb(0, 0, 255), 16));
        QVERIFY(isColour(image, {10, 20}, qRgb(0, 0, 255), 16));
        QVERIFY(isColour(image, {40, 40}, qRgb(255, 0, 0), 16));
        QVERIFY(isColour(image, {70, 30}, qRgb(255, 128, 0)));
        QVERIFY(isEmpty(image, {53, 13})); // the square's corner, outside the circle
        QVERIFY(isEmpty(image, {95, 30})); // nothing clipped afterwards reaches past it
        QVERIFY(darkPixels(image, QRect(5, 49, 20, 8)) > 5); // "Ink"
    }

    // Mapping by window and viewport, a clip undone by RESTOREDC together with the brush
    // chosen after SAVEDC, 16-bit poly-polygons and a bottom-up bitmap.
    void handMadeRecords() {
        fixtures::EmfRecords r;
        r.add(17, {8});           // SETMAPMODE anisotropic
        r.add(9, {10, 10});       // SETWINDOWEXTEX
        r.add(11, {40, 40});      // SETVIEWPORTEXTEX: a logical unit is 4 pixels
        r.add(37, {0x80000008});  // null pen
        r.add(33, {});            // SAVEDC
        r.add(30, {0, 0, 5, 10}); // INTERSECTCLIPRECT: the left half
        r.add(39, {1, 0, fixtures::colorRef(255, 0, 0), 0});
        r.add(37, {1});
        r.add(43, {0, 0, 10, 5}); // RECTANGLE over the top half, clipped
        r.add(34, {-1});          // RESTOREDC: no clip, the white stock brush again
        r.add(43, {5, 5, 10, 6}); // white band at the right, pixels 20..39 x 20..23
        r.add(39, {2, 0, fixtures::colorRef(0, 0, 255), 0});
        r.add(37, {2});
        QByteArray poly; // POLYPOLYGON16: bounds, 1 polygon of 4 points
        for (qint64 v : {0, 0, 0, 0, 1, 4, 4})
            fixtures::put32(poly, v);
        for (int v : {0, 5, 5, 5, 5, 10, 0, 10})
            fixtures::put16(poly, v);
        r.addRaw(91, poly);
        QByteArray blit; // STRETCHDIBITS of a 2 x 2 bottom-up 24-bit bitmap
        for (qint64 v : {0, 0, 0, 0, 5, 6, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0x00CC0020, 5, 4})
            fixtures::put32(blit, v);
        for (qint64 v : {40, 2, 2})
            fixtures::put32(blit, v);
        fixtures::put16(blit, 1);
        fixtures::put16(blit, 24);
        for (qint64 v : {0, 16, 0, 0, 0, 0})
            fixtures::put32(blit, v);
        blit += QByteArray::fromHex("000000ffffff0000"); // lowest row: black, white
        blit += QByteArray::fromHex("00ff0000ffff0000"); // top row: green, yellow
        r.addRaw(81, blit);
        const QImage image = load("hand.emf", fixtures::emfFile({40, 40}, r));
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(40, 40));
        QVERIFY(isColour(image, {10, 10}, qRgb(255, 0, 0), 0));
        QVERIFY(isEmpty(image, {30, 10}));
        QVERIFY(isColour(image, {30, 21}, qRgb(255, 255, 255), 0));
        QVERIFY(isColour(image, {10, 30}, qRgb(0, 0, 255), 0));
        QVERIFY(isColour(image, {25, 28}, qRgb(0, 255, 0), 0));
        QVERIFY(isColour(image, {35, 28}, qRgb(255, 255, 0), 0));
        QVERIFY(isColour(image, {25, 36}, qRgb(0, 0, 0), 0));
        QVERIFY(isColour(image, {35, 36}, qRgb(255, 255, 255), 0));
    }

    // Every count, offset and size in these files is read from the file: flipped bytes must
    // end in a picture or an error, never a crash or a read past a record.
    void producersFilesSurviveFlippedBytes() {
        const QList<QByteArray> originals{
            fromFig("fuzz1", kLinesFig),
            fromSvg("fuzz2", QString(kImageSvg).replace("PNG", chequerPng()))};
        QRandomGenerator random(99);
        for (const QByteArray& original : originals) {
            QVERIFY(!original.isEmpty());
            for (int round = 0; round < 300; ++round) {
                QByteArray bytes = original;
                for (int flips = 1 + round % 6; flips > 0; --flips)
                    bytes[88 + random.bounded(bytes.size() - 88)] = char(random.bounded(256));
                QString error;
                const auto picture = loadPicture(write("fuzz.emf", bytes), &error);
                QVERIFY(picture || !error.isEmpty());
            }
        }
    }
};

QTEST_MAIN(TestEmf)
#include "test_emf.moc"
