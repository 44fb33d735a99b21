// The pictures of the toolbars, the transport and the Previous/Next arrows against their
// background, measured from the pixels of the window under a light and a dark Fusion palette:
// each reaches 3:1 (the figure for non-text contrast), on a desktop without an icon theme and
// with a theme of one-colour ("symbolic") pictures; switching the palette while the window
// shows applies at once. The buttons' pictures are the program's own whatever the theme, and
// are drawn at the screen's pixels on a high-density screen.
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "catalogue/imagelist2.h"
#include "tests/app/apptesting.h"

using namespace zarvi;
using namespace zarvi::testing;

namespace {

double luminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// In the square of a picture the background is the colour most pixels have. The picture's
// contrast is the one that a fifth of its other pixels reach: the symbol itself, or the
// outline of a coloured picture, not the blended pixels at its edges.
double pictureContrast(const QImage& shot, const QRect& square) {
    QHash<QRgb, int> counts;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) most = it.value(), background = it.key();
    QVector<double> values;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            if (shot.pixel(x, y) != background) values << contrast(shot.pixel(x, y), background);
    if (values.size() < 8) return 1.0; // no picture at all
    std::sort(values.begin(), values.end(), std::greater<>());
    return values[values.size() / 5];
}

QPalette darkPalette() {
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Light, window.lighter(150));
    p.setColor(QPalette::Midlight, window.lighter(125));
    p.setColor(QPalette::Dark, window.darker(150));
    p.setColor(QPalette::Mid, window.darker(125));
    p.setColor(QPalette::Shadow, Qt::black);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    return p;
}

// A theme of one-colour pictures in the dark grey that such themes draw with, under every
// name the window asks for.
void writeSymbolicTheme(const QString& root) {
    QDir(root).mkpath("fixture/scalable/actions");
    QFile index(root + "/fixture/index.theme");
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=fixture\nDirectories=scalable/actions\n\n"
                "[scalable/actions]\nSize=16\nMinSize=8\nMaxSize=512\nType=Scalable\n");
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                           "<path fill='#2e3436' d='M2 2h12v3H2zM2 7h8v7H2z'/></svg>";
    for (const char* name :
         {"document-open", "edit-copy", "go-jump", "media-playlist-repeat", "media-skip-forward",
          "media-playback-start", "folder", "go-up", "view-refresh", "folder-open",
          "dialog-information", "audio-volume-high", "help-about", "web-browser",
          "media-playback-pause", "media-playback-stop", "go-previous", "go-next"}) {
        QFile f(root + "/fixture/scalable/actions/" + name + "-symbolic.svg");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(svg);
    }
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void contrastOnLightAndDark_data();
    void contrastOnLightAndDark();
    void buttonPicturesIgnoreTheIconTheme();
    void everyPictureDrawsAtEachScale();

private:
    QTemporaryDir themes_, media_;
};

void TestPictures::initTestCase() {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    writeSymbolicTheme(themes_.path());
    for (const char* name : {"a.wav", "b.wav"}) {
        QFile f(media_.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(silentWave());
    }
}

void TestPictures::contrastOnLightAndDark_data() {
    QTest::addColumn<QString>("theme");
    QTest::newRow("drawn pictures") << "";
    QTest::newRow("symbolic theme") << "fixture";
}

void TestPictures::contrastOnLightAndDark() {
    QFETCH(QString, theme);
    QIcon::setThemeSearchPaths({themes_.path()});
    QIcon::setThemeName(theme.isEmpty() ? QStringLiteral("none") : theme);
    QCOMPARE(QIcon::fromTheme("media-playback-start-symbolic").isNull(), theme.isEmpty());
    FreshSettings fresh;
    Messages messages;
    settings::write("Options", "AutoPlay", "0");
    QApplication::setPalette(QApplication::style()->standardPalette());
    Form1 w(media_.path());
    w.show();
    w.Inizializzazione();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const auto n = named(w);
    QList<QWidget*> pictures;
    for (QToolBar* bar : {n.Toolbar1, n.Toolbar2})
        for (QAction* a : bar->actions())
            if (QWidget* b = a->isSeparator() ? nullptr : bar->widgetForAction(a)) pictures << b;
    pictures << n.ImgPrevious << n.ImgNext;
    QCOMPARE(pictures.size(), 19);
    for (QWidget* p : pictures)
        QVERIFY2(p->isEnabled(), qPrintable(p->objectName()));

    // The same window, light and then dark: the palette changes while it shows.
    QStringList low;
    for (const auto& [name, palette] :
         {std::pair{"light", QApplication::style()->standardPalette()}, {"dark", darkPalette()}}) {
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
        const QImage shot = w.grab().toImage();
        for (QWidget* p : pictures) {
            const QRect square(p->mapTo(&w, p->rect().center() - QPoint(7, 7)), QSize(16, 16));
            const double ratio = pictureContrast(shot, square);
            const QString label = p->objectName().isEmpty() ? p->accessibleName() : p->objectName();
            if (ratio < 3.0)
                low << QStringLiteral("%1: %2 %3").arg(name, label).arg(ratio, 0, 'f', 2);
        }
    }
    QVERIFY2(low.isEmpty(), qPrintable(low.join(", ")));
    QApplication::setPalette(QApplication::style()->standardPalette());
}

// The theme's symbolic pictures (a plain shape of its own under every name the buttons had)
// change none of the buttons: no theme file is looked up for them before the window shows.
void TestPictures::buttonPicturesIgnoreTheIconTheme() {
    QIcon::setThemeSearchPaths({themes_.path()});
    const QStringList buttons = {"open",     "copyto", "moveto",     "loop",    "auto",
                                 "autoplay", "subdir", "uponelevel", "refresh", "showfolder",
                                 "details",  "mixer",  "about",      "web",     "play",
                                 "pause",    "stop",   "previous",   "next"};
    auto pictures = [&buttons](const QString& theme) {
        QIcon::setThemeName(theme);
        QList<QImage> images;
        for (const QString& key : buttons)
            images << imageList2Icon(key).pixmap(QSize(16, 16)).toImage();
        return images;
    };
    const QList<QImage> without = pictures("none");
    const QList<QImage> with = pictures("fixture");
    QVERIFY(!QIcon::fromTheme("media-playback-start-symbolic").isNull());
    for (int i = 0; i < buttons.size(); ++i)
        QVERIFY2(with[i] == without[i], qPrintable(buttons[i]));
}

// Every picture of the list shows something at 1x and at 2x, and at 2x it has the screen's
// pixels (32 for a 16-pixel button), drawn at that size rather than the small one enlarged.
void TestPictures::everyPictureDrawsAtEachScale() {
    QIcon::setThemeName("none");
    auto visible = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qAlpha(image.pixel(x, y)) > 128;
        return n;
    };
    for (const QString& key : imageList2Keys()) {
        const QPixmap one = imageList2Icon(key).pixmap(QSize(16, 16), 1.0);
        QImage two = imageList2Icon(key).pixmap(QSize(16, 16), 2.0).toImage();
        QCOMPARE(two.size(), QSize(32, 32));
        QCOMPARE(two.devicePixelRatio(), 2.0);
        QVERIFY2(visible(one.toImage()) >= 12, qPrintable(key));
        two.setDevicePixelRatio(1.0);
        const QImage enlarged = one.toImage().scaled(32, 32).convertToFormat(two.format());
        QVERIFY2(two != enlarged, qPrintable(key));
    }
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
