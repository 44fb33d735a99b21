// What the main window's first paint waits for: built, shown and painted with the program's
// style, it has loaded none of Qt's image-format or icon-engine plugins (reading the first PNG
// loads every image plugin; a theme's SVG loads the icon engine).
#include <QApplication>
#include <QFile>
#include <QtTest>

#include "app/picturestyle.h"
#include "apptesting.h"

using namespace zarvi;
using namespace zarvi::testing;

namespace {

// The plugins of those two kinds mapped into this process.
QStringList imagePluginsLoaded() {
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly)) return {"(no /proc/self/maps)"};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/") || line.contains("/iconengines/")) {
            const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
            if (!found.contains(path)) found << path;
        }
    return found;
}

} // namespace

class TestFirstPaint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstPaintLoadsNoImagePlugin();
};

void TestFirstPaint::firstPaintLoadsNoImagePlugin() {
    QApplication::setStyle(new PictureStyle); // as the program's entry does
    FreshSettings fresh;
    Messages messages;
    Form1 w{QString()};
    // Narrow enough that the toolbar and the menu bar show their button for hidden items.
    w.resize(120, w.height());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QImage shot = w.grab().toImage();
    QVERIFY(!shot.isNull());
    const QStringList loaded = imagePluginsLoaded();
    QVERIFY2(loaded.isEmpty(), qPrintable(loaded.join(", ")));
}

QTEST_MAIN(TestFirstPaint)
#include "tst_first_paint.moc"
