#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include "platform/picture/picture.h"
#include "tests/picture/jpeg_fixtures.h"
#include "tests/picture/metafile_fixtures.h"

using namespace zarvi::picture;

namespace {

// Left half red, right half blue: shows both the size and that rows and columns are not
// swapped or mirrored.
QImage sample(QSize size = {8, 6}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) return {};
    return bytes;
}

// One icon file holding every image given, as a file with several sizes is laid out.
QByteArray multiIcon(const QList<QImage>& images, int type = 1) {
    QByteArray directory, data;
    for (const QImage& image : images) {
        const QByteArray single = encoded(image, "ico");
        directory += single.mid(6, 16);
        data += single.mid(22);
    }
    QByteArray out(6, '\0');
    qToLittleEndian<quint16>(quint16(type), out.data() + 2);
    qToLittleEndian<quint16>(quint16(images.size()), out.data() + 4);
    quint32 offset = quint32(6 + directory.size());
    for (int i = 0; i < images.size(); ++i) {
        const quint32 length = qFromLittleEndian<quint32>(directory.constData() + i * 16 + 8);
        qToLittleEndian<quint32>(offset, directory.data() + i * 16 + 12);
        offset += length;
    }
    return out + directory + data;
}

// Qt reads GIF but does not write it. Four-colour GIF whose LZW stream sends a clear code
// before the code table can grow, so every code stays three bits wide.
QByteArray gif(const QImage& image) {
    QList<QRgb> palette;
    QByteArray indices;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y) | 0xff000000;
            if (!palette.contains(colour)) palette << colour;
            indices += char(palette.indexOf(colour));
        }
    if (palette.size() > 4) return {};
    while (palette.size() < 4)
        palette << qRgb(0, 0, 0);

    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    auto pushCode = [&](int code) {
        bits |= quint32(code) << count;
        count += 3;
        while (count >= 8) {
            codes += char(bits & 0xff);
            bits >>= 8;
            count -= 8;
        }
    };
    for (qsizetype i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0) pushCode(4); // clear
        pushCode(indices[i]);
    }
    pushCode(5); // end of information
    if (count > 0) codes += char(bits & 0xff);

    QByteArray out("GIF89a");
    auto put16 = [&](int v) {
        out += char(v & 0xff);
        out += char(v >> 8);
    };
    put16(image.width());
    put16(image.height());
    out += char(0x91); // global colour table of four entries
    out += '\0';
    out += '\0';
    for (QRgb c : palette) {
        out += char(qRed(c));
        out += char(qGreen(c));
        out += char(qBlue(c));
    }
    out += char(0x2C);
    put16(0);
    put16(0);
    put16(image.width());
    put16(image.height());
    out += '\0';
    out += char(2); // minimum code size
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out += char(block.size());
        out += block;
    }
    out += '\0';
    out += char(0x3B);
    return out;
}

// Uncompressed 24-bit Targa, bottom row first (Qt reads Targa but does not write it).
QByteArray tga(const QImage& image) {
    QByteArray out(18, '\0');
    out[2] = 2; // true colour
    qToLittleEndian<quint16>(quint16(image.width()), out.data() + 12);
    qToLittleEndian<quint16>(quint16(image.height()), out.data() + 14);
    out[16] = 24;
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            out += char(qBlue(c));
            out += char(qGreen(c));
            out += char(qRed(c));
        }
    return out;
}

// The sample as a drawing, behind a prolog long enough that <svg> is past the first bytes.
const QByteArray kSvg = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                        "<!-- a drawing of two halves -->\n"
                        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"6\">"
                        "<rect x=\"0\" y=\"0\" width=\"4\" height=\"6\" fill=\"#ff0000\"/>"
                        "<rect x=\"4\" y=\"0\" width=\"4\" height=\"6\" fill=\"#0000ff\"/></svg>\n";

bool near(QRgb a, QRgb b, int tolerance) {
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

class TestPicture : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
        return path;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void rasterEndings_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<bool>("readsAgain"); // one picture to a file: the viewer may read it again
        const QImage image = sample();
        const QByteArray bmp = encoded(image, "bmp");
        QByteArray cursor = encoded(image, "ico");
        cursor[2] = 2; // an icon file whose type says cursor
        QTest::newRow("bmp") << "a.bmp" << bmp << int(PictureKind::Bitmap) << 0 << true;
        QTest::newRow("dib with file header")
            << "a.DIB" << bmp << int(PictureKind::Bitmap) << 0 << true;
        QTest::newRow("dib without file header")
            << "b.dib" << bmp.mid(14) << int(PictureKind::Bitmap) << 0 << true;
        QTest::newRow("gif") << "a.gif" << gif(image) << int(PictureKind::Bitmap) << 0 << false;
        QTest::newRow("jpg") << "a.jpg" << encoded(image, "jpeg") << int(PictureKind::Bitmap) << 60
                             << true;
        QTest::newRow("ico") << "a.ico" << encoded(image, "ico") << int(PictureKind::Icon) << 0
                             << false;
        QTest::newRow("cur") << "a.cur" << cursor << int(PictureKind::Icon) << 0 << false;
        QTest::newRow("png") << "a.png" << encoded(image, "png") << int(PictureKind::Bitmap) << 0
                             << true;
        QTest::newRow("webp") << "a.webp" << encoded(image, "webp") << int(PictureKind::Bitmap)
                              << 60 << false;
        QTest::newRow("tif") << "a.tif" << encoded(image, "tiff") << int(PictureKind::Bitmap) << 0
                             << false;
        QTest::newRow("tiff") << "a.TIFF" << encoded(image, "tiff") << int(PictureKind::Bitmap) << 0
                              << false;
        QTest::newRow("tga") << "a.tga" << tga(image) << int(PictureKind::Bitmap) << 0 << true;
        QTest::newRow("xpm") << "a.xpm" << encoded(image, "xpm") << int(PictureKind::Bitmap) << 0
                             << true;
        QTest::newRow("svg") << "a.svg" << kSvg << int(PictureKind::Other) << 0 << true;
        // The content decides, whatever the name says.
        QTest::newRow("png named bmp")
            << "d.bmp" << encoded(image, "png") << int(PictureKind::Bitmap) << 0 << true;
        QTest::newRow("bmp named jpg") << "c.jpg" << bmp << int(PictureKind::Bitmap) << 0 << true;
        QTest::newRow("gif named ico")
            << "c.ico" << gif(image) << int(PictureKind::Bitmap) << 0 << false;
    }

    void rasterEndings() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(int, tolerance);
        QFETCH(bool, readsAgain);
        QVERIFY(!bytes.isEmpty());
        QString error;
        const QString path = write(name, bytes);
        const auto picture = loadPicture(path, &error);
        QVERIFY2(picture, qPrintable(error));
        QCOMPARE(int(picture->kind), kind);
        QCOMPARE(picture->image.size(), QSize(8, 6));
        QVERIFY(near(picture->image.pixel(1, 1), qRgb(255, 0, 0), tolerance));
        QVERIFY(near(picture->image.pixel(6, 4), qRgb(0, 0, 255), tolerance));
        QCOMPARE(picture->source.has_value(), readsAgain);
        if (!readsAgain) return;
        QCOMPARE(picture->source->path, path);
        const auto again = reloadPicture(*picture->source, &error);
        QVERIFY2(again, qPrintable(error));
        QCOMPARE(again->size(), picture->size());
    }

    // A picture is read again only from the file it was read from.
    void readsAgainOnlyTheSameFile_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("same");
        QTest::newRow("unchanged") << "none" << true;
        QTest::newRow("rewritten with the same bytes") << "rewrite" << false;
        QTest::newRow("modification time set back") << "touch" << false;
        QTest::newRow("replaced by a copy") << "replace" << false;
        QTest::newRow("removed") << "remove" << false;
    }
    void readsAgainOnlyTheSameFile() {
        QFETCH(QString, change);
        QFETCH(bool, same);
        const QByteArray bytes = fixtures::jpeg(fixtures::photo({30, 20}), 90);
        const QString path = write("again-" + change + ".jpg", bytes);
        const auto first = loadPicture(path, nullptr, Delivery::Bands);
        QVERIFY(first && first->bands && first->source);
        QTest::qWait(20); // a later modification time, even on a coarse clock
        QFile file(path);
        if (change == "rewrite") {
            QVERIFY(!write("again-" + change + ".jpg", bytes).isEmpty());
        } else if (change == "touch") {
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000),
                                     QFileDevice::FileModificationTime));
        } else if (change == "replace") {
            const QString copy = write("copy.jpg", bytes);
            QVERIFY(QFile::remove(path) && QFile::rename(copy, path));
        } else if (change == "remove") {
            QVERIFY(QFile::remove(path));
        }
        QString error;
        const auto again = reloadPicture(*first->source, &error);
        QCOMPARE(again.has_value(), same);
        QCOMPARE(error.isEmpty(), same);
        if (same) QVERIFY(again->bands && again->size() == QSize(30, 20));
    }

    void iconPicksDesktopSize() {
        QImage large(48, 48, QImage::Format_ARGB32), middle(32, 32, QImage::Format_ARGB32),
            small(16, 16, QImage::Format_ARGB32);
        large.fill(Qt::green);
        middle.fill(Qt::red);
        small.fill(Qt::blue);
        for (int type : {1, 2}) {
            const auto picture = loadPicture(
                write(QString("many%1.ico").arg(type), multiIcon({small, middle, large}, type)));
            QVERIFY(picture);
            QCOMPARE(picture->image.size(), QSize(32, 32));
            QCOMPARE(picture->image.pixel(5, 5), qRgb(255, 0, 0));
        }
        const auto first = loadPicture(write("two.ico", multiIcon({large, small})));
        QVERIFY(first);
        QCOMPARE(first->image.size(), QSize(48, 48));
    }

    void metafiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("fill");
        const quint32 green = fixtures::colorRef(0, 160, 0);
        const QRect fill(10, 10, 20, 10);
        QTest::newRow("wmf") << "a.wmf" << fixtures::wmf({60, 40}, fill, green)
                             << int(PictureKind::Metafile) << QSize(60, 40) << fill;
        // 192 units per inch: the same drawing at half the size on screen.
        QTest::newRow("wmf at 192 units per inch")
            << "b.wmf" << fixtures::wmf({120, 80}, {40, 20, 40, 40}, green, 192)
            << int(PictureKind::Metafile) << QSize(60, 40) << QRect(20, 10, 20, 20);
        QTest::newRow("wmf with its own origin")
            << "c.wmf" << fixtures::wmf({60, 40}, fill, green, 96, {500, -300})
            << int(PictureKind::Metafile) << QSize(60, 40) << fill;
        QTest::newRow("emf") << "a.emf" << fixtures::emf({60, 40}, fill, green)
                             << int(PictureKind::Other) << QSize(60, 40) << fill;
        QTest::newRow("emf named wmf")
            << "d.wmf" << fixtures::emf({30, 70}, {2, 40, 20, 20}, green) << int(PictureKind::Other)
            << QSize(30, 70) << QRect(2, 40, 20, 20);
    }

    void metafiles() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(QSize, size);
        QFETCH(QRect, fill);
        QString error;
        const auto picture = loadPicture(write(name, bytes), &error);
        QVERIFY2(picture, qPrintable(error));
        QCOMPARE(int(picture->kind), kind);
        QCOMPARE(picture->image.size(), size);
        const QImage& image = picture->image;
        // Inside the rectangle (away from its anti-aliased edge) and on the white around it.
        for (QPoint p :
             {fill.topLeft() + QPoint(1, 1), fill.center(), fill.bottomRight() - QPoint(1, 1)})
            QVERIFY2(
                near(image.pixel(p), qRgb(0, 160, 0), 8),
                qPrintable(QString("%1,%2: %3").arg(p.x()).arg(p.y()).arg(image.pixel(p), 0, 16)));
        for (QPoint p :
             {QPoint(2, 2), fill.topLeft() - QPoint(2, 2), fill.bottomRight() + QPoint(2, 2),
              QPoint(size.width() - 3, size.height() - 3)})
            QVERIFY2(
                near(image.pixel(p), qRgb(255, 255, 255), 8),
                qPrintable(QString("%1,%2: %3").arg(p.x()).arg(p.y()).arg(image.pixel(p), 0, 16)));
    }

    void wmfWithoutPlaceableHeader() {
        const QByteArray bytes = fixtures::wmf({60, 40}, {10, 10, 20, 10}, 0xff).mid(22);
        QString error;
        const auto picture = loadPicture(write("plain.wmf", bytes), &error);
        QVERIFY2(picture, qPrintable(error));
        QCOMPARE(int(picture->kind), int(PictureKind::Metafile));
        QVERIFY(!picture->image.isNull());
    }

    // A JPEG read band by band gives the pixels of the whole decode, as the viewer paints it.
    void jpegBandsMatchTheWholeDecode_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray colour = fixtures::jpeg(fixtures::photo({61, 37}), 90);
        QByteArray flipped = colour;
        for (int at = flipped.size() / 2; at < flipped.size() / 2 + 40; at += 5)
            flipped[at] = char(flipped[at] ^ 0x5a);
        QTest::newRow("colour, partial blocks at the edges") << colour;
        QTest::newRow("grey") << fixtures::jpeg(
            fixtures::photo({40, 33}, QImage::Format_Grayscale8), 80);
        QTest::newRow("progressive") << fixtures::jpeg(fixtures::photo({50, 50}), 75, true);
        QTest::newRow("with an orientation tag") << fixtures::withOrientationTag(colour);
        QTest::newRow("cut short") << colour.left(colour.size() * 2 / 3);
        QTest::newRow("damaged scan") << flipped;
    }
    void jpegBandsMatchTheWholeDecode() {
        QFETCH(QByteArray, bytes);
        QVERIFY(!bytes.isEmpty());
        const QString path = write("bands.jpg", bytes);
        const auto whole = loadPicture(path);
        QVERIFY(whole && !whole->bands);
        QString error;
        const auto banded = loadPicture(path, &error, Delivery::Bands);
        QVERIFY2(banded, qPrintable(error));
        QVERIFY(banded->bands && banded->image.isNull());
        QCOMPARE(int(banded->kind), int(PictureKind::Bitmap));
        QCOMPARE(banded->size(), whole->image.size());

        // In bands of 7 lines, across the decoder's blocks of 8 and 16.
        const QSize size = banded->size();
        QImage assembled(size, QImage::Format_RGB32);
        QImage band(size.width(), 7, QImage::Format_RGB32);
        for (int top = 0; top < size.height(); top += band.height()) {
            const int lines = std::min(band.height(), size.height() - top);
            QVERIFY2(banded->bands->readLines(band, lines, &error), qPrintable(error));
            for (int i = 0; i < lines; ++i)
                std::memcpy(assembled.scanLine(top + i), band.constScanLine(i),
                            size_t(size.width()) * 4);
        }
        QCOMPARE(assembled, whole->image.convertToFormat(QImage::Format_RGB32));
        // The check before painting passes what the bands pass.
        QVERIFY2(loadPicture(path, &error, Delivery::Bands)->bands->verify(&error),
                 qPrintable(error));
    }

    // A JPEG that fails in the decoding fails in bands too, and says why.
    void jpegBandsFailWhereTheWholeDecodeFails() {
        const QByteArray bad =
            fixtures::withBadSecondScan(fixtures::jpeg(fixtures::photo({48, 40}), 80, true));
        QVERIFY(!bad.isEmpty());
        const QString path = write("bad-scan.jpg", bad);
        QVERIFY(!loadPicture(path));
        QString error;
        const auto banded = loadPicture(path, &error, Delivery::Bands);
        QVERIFY2(banded && banded->bands, qPrintable(error));
        QImage band(48, 8, QImage::Format_RGB32);
        QVERIFY(!banded->bands->readLines(band, 8, &error));
        QVERIFY(!error.isEmpty());
        QString checked;
        QVERIFY(!loadPicture(path, nullptr, Delivery::Bands)->bands->verify(&checked));
        QCOMPARE(checked, error);
    }

    // What the band reader leaves to Qt's is read whole, as before.
    void otherPicturesComeWhole() {
        const auto png =
            loadPicture(write("whole.png", encoded(sample(), "png")), nullptr, Delivery::Bands);
        QVERIFY(png && !png->bands);
        QCOMPARE(png->size(), QSize(8, 6));
        QString error;
        QVERIFY(!loadPicture(write("sig2.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4)), &error,
                             Delivery::Bands));
        QVERIFY(!error.isEmpty());
    }

    void refusesDamagedFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray wmf = fixtures::wmf({60, 40}, {10, 10, 20, 10}, 0xff);
        const QByteArray emf = fixtures::emf({60, 40}, {10, 10, 20, 10}, 0xff);
        const QByteArray bmp = encoded(sample(), "bmp");
        QByteArray wmfHugeRecord = wmf;
        qToLittleEndian<quint32>(0x7fffffff, wmfHugeRecord.data() + 22 + 18);
        QByteArray emfBadLength = emf;
        qToLittleEndian<quint32>(6, emfBadLength.data() + 88 + 4);
        QByteArray emfHugeFrame = emf;
        qToLittleEndian<qint32>(0x7fffffff, emfHugeFrame.data() + 32);
        QByteArray wmfNoUnits = wmf;
        wmfNoUnits[14] = 0;
        wmfNoUnits[15] = 0;
        QTest::newRow("empty") << "empty.bmp" << QByteArray();
        QTest::newRow("text") << "notes.jpg" << QByteArray("just some words\n").repeated(20);
        QTest::newRow("bmp cut short") << "short.bmp" << bmp.left(40);
        QTest::newRow("bmp signature only") << "sig.bmp" << QByteArray("BM");
        QTest::newRow("gif header only") << "sig.gif" << QByteArray("GIF89a\x08\x00\x06\x00", 10);
        QTest::newRow("jpeg signature only") << "sig.jpg" << QByteArray("\xFF\xD8\xFF\xE0", 4);
        QTest::newRow("icon directory only") << "sig.ico" << QByteArray("\0\0\1\0\1\0", 6);
        QTest::newRow("packed dib elsewhere") << "raw.gif" << bmp.mid(14);
        QTest::newRow("wmf cut short") << "short.wmf" << wmf.left(wmf.size() / 2);
        QTest::newRow("wmf header only") << "head.wmf" << wmf.left(30);
        QTest::newRow("wmf record past end") << "huge.wmf" << wmfHugeRecord;
        QTest::newRow("wmf zero units per inch") << "units.wmf" << wmfNoUnits;
        QTest::newRow("emf cut short") << "short.emf" << emf.left(emf.size() - 20);
        QTest::newRow("emf bad record length") << "bad.emf" << emfBadLength;
        QTest::newRow("emf enormous frame") << "frame.emf" << emfHugeFrame;
        const QByteArray png = encoded(sample(), "png");
        QTest::newRow("png cut short") << "short.png" << png.left(png.size() / 2);
        QTest::newRow("webp signature only") << "sig.webp" << QByteArray("RIFF\0\0\0\0WEBP", 12);
        QTest::newRow("tiff signature only") << "sig.tif" << QByteArray("II*\0", 4);
        QTest::newRow("tga of no known type") << "odd.tga" << QByteArray(18, '\x7f');
        QTest::newRow("tga cut short") << "short.tga" << tga(sample()).left(30);
        QTest::newRow("text named tga")
            << "notes.tga" << QByteArray("just some words\n").repeated(4);
        QTest::newRow("text named svg") << "notes.svg" << QByteArray("just some words\n");
        QTest::newRow("svg cut short") << "short.svg" << kSvg.left(120);
    }

    void refusesDamagedFiles() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QString error;
        QVERIFY(!loadPicture(write(name, bytes), &error));
        QVERIFY(!error.isEmpty());
    }

    void refusesWhatIsNoFile() {
        QString error;
        QVERIFY(!loadPicture(dir.filePath("missing.bmp"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!loadPicture(dir.path(), &error));
        QVERIFY(!loadPicture(QString()));
    }

    // Damaged metafiles reach the converters only after the checks above; flipped bytes
    // inside records must still end in a picture or an error, never a crash.
    void survivesFlippedBytes() {
        QRandomGenerator random(1234);
        const QList<QPair<QString, QByteArray>> originals{
            {"fuzz.wmf", fixtures::wmf({60, 40}, {10, 10, 20, 10}, 0xff)},
            {"fuzz.emf", fixtures::emf({60, 40}, {10, 10, 20, 10}, 0xff)}};
        for (const auto& [name, original] : originals) {
            for (int round = 0; round < 150; ++round) {
                QByteArray bytes = original;
                for (int flips = 1 + round % 4; flips > 0; --flips)
                    bytes[random.bounded(bytes.size())] = char(random.bounded(256));
                QString error;
                const auto picture = loadPicture(write(name, bytes), &error);
                QVERIFY(picture || !error.isEmpty());
            }
        }
    }
};

QTEST_MAIN(TestPicture)
#include "test_picture.moc"
