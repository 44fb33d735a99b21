// Window layout: the height follows the bands, the panels keep their controls in place, and
// the appearance options change what they should.
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "app/coolbar.h"
#include "app/imagebutton.h"
#include "apptesting.h"
#include <fcntl.h>
#include <unistd.h>

using namespace zarvi;
using namespace zarvi::testing;
using zarvi::testing::FreshSettings;
using zarvi::testing::Messages;

class TestLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void heightFollowsTheBands();
    void panelsKeepTheirControlsInPlace();
    void appearanceOptions();
    void bandsDragIntoOneRowAndApart();
    void rollUpAndDown();
    void counterFitsTheLargestCount();
};

void TestLayout::heightFollowsTheBands() {
    FreshSettings fresh;
    Messages messages;
    Form1 w{QString()};
    w.show();
    QCOMPARE(named(w).CoolBar1->rowCount(), 6);
    const int sixRows = w.height();
    QCOMPARE(sixRows,
             w.menuBar()->sizeHint().height() + named(w).CoolBar1->heightForWidth(w.width()));
    // Dragging the bottom edge changes nothing lasting.
    w.resize(w.width(), sixRows + 120);
    QTRY_COMPARE(w.height(), sixRows);
    // Two bands in one row: one row less, a lower window; the width stays free.
    named(w).CoolBar1->setBandNewRow(5, false);
    QCOMPARE(named(w).CoolBar1->rowCount(), 5);
    QTRY_VERIFY(w.height() < sixRows);
    w.resize(w.width() + 50, w.height());
    QTRY_VERIFY(w.width() > 0);
    named(w).CoolBar1->setBandNewRow(5, true);
    QTRY_COMPARE(w.height(), sixRows);
    // Text labels make the toolbar band, and so the window, taller.
    w.Labels(true);
    QTRY_VERIFY(w.height() > sixRows);
    QCOMPARE(named(w).CoolBar1->bandCaption(2), QString("Folder:"));
    QCOMPARE(action(w, "subdir")->iconText(), QString("SubDirs"));
    // The window widens so that no labelled button is pushed into the toolbar's overflow.
    for (QAction* a : named(w).Toolbar1->actions())
        if (!a->isSeparator())
            QTRY_VERIFY2(named(w).Toolbar1->widgetForAction(a)->isVisible(),
                         qPrintable(a->objectName()));
    w.Labels(false);
    QTRY_COMPARE(w.height(), sixRows);
    QCOMPARE(named(w).CoolBar1->bandCaption(3), QString());
}

void TestLayout::panelsKeepTheirControlsInPlace() {
    FreshSettings fresh;
    Messages messages;
    Form1 w{QString()};
    w.show();
    for (int extra : {0, 90}) {
        w.resize(w.width() + extra, w.height());
        QTest::qWait(20);
        QCOMPARE(named(w).lblNum->x() + named(w).lblNum->width(), named(w).Picture1->width());
        QCOMPARE(named(w).ImgNext->x(), named(w).lblNum->x() - named(w).ImgNext->width());
        QCOMPARE(named(w).Slider1->width(), named(w).ImgNext->x() - named(w).Slider1->x() + 2);
        QCOMPARE(named(w).lblPos->x() + named(w).lblPos->width(), named(w).PicPlayer->width());
        QCOMPARE(named(w).SliderTime->width(), named(w).lblPos->x() - named(w).SliderTime->x() - 6);
    }
}

void TestLayout::appearanceOptions() {
    FreshSettings fresh;
    Messages messages;
    settings::write("Options", "SmallSliders", "1");
    settings::write("Options", "FlatButtons", "0");
    settings::write("Options", "BandBorders", "1");
    Form1 w{QString()};
    w.show();
    QCOMPARE(named(w).Slider1->y(), 5);
    QCOMPARE(named(w).Slider1->height(), 16);
    QCOMPARE(named(w).SliderTime->height(), 16);
    QVERIFY(named(w).CoolBar1->bandBorders());
    auto* open = qobject_cast<QToolButton*>(named(w).Toolbar1->widgetForAction(action(w, "open")));
    QVERIFY(open && !open->autoRaise());
    w.SliderSize(false);
    QCOMPARE(named(w).Slider1->y(), 1);
    QCOMPARE(named(w).Slider1->height(), 20);
}

void TestLayout::bandsDragIntoOneRowAndApart() {
    FreshSettings fresh;
    Messages messages;
    Form1 w{QString()};
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int sixRows = w.height();
    const int gripX = 4; // inside the grip at the left of every band
    const QPoint fileBand(gripX, named(w).cmbWav->geometry().center().y());
    const QPoint folderRow(gripX + 120, named(w).cmbFolder->geometry().center().y());
    QTest::mousePress(named(w).CoolBar1, Qt::LeftButton, {}, fileBand);
    QTest::mouseMove(named(w).CoolBar1, folderRow);
    QTest::mouseRelease(named(w).CoolBar1, Qt::LeftButton, {}, folderRow);
    QVERIFY(!named(w).CoolBar1->bandNewRow(3));
    QCOMPARE(named(w).CoolBar1->rowCount(), 5);
    QTRY_VERIFY(w.height() < sixRows);
    // The file box now sits right of the folder box; its grip drags it back down.
    const QPoint joined(named(w).cmbWav->x() - 8, named(w).cmbWav->geometry().center().y());
    QTest::mousePress(named(w).CoolBar1, Qt::LeftButton, {}, joined);
    QTest::mouseMove(named(w).CoolBar1,
                     QPoint(joined.x(), named(w).Picture1->geometry().center().y()));
    QTest::mouseRelease(named(w).CoolBar1, Qt::LeftButton, {}, joined);
    QVERIFY(named(w).CoolBar1->bandNewRow(3));
    QTRY_COMPARE(w.height(), sixRows);
    // The first band always starts the first row.
    QTest::mousePress(named(w).CoolBar1, Qt::LeftButton, {}, QPoint(gripX, 4));
    QTest::mouseMove(named(w).CoolBar1, QPoint(gripX, named(w).cmbFolder->geometry().center().y()));
    QTest::mouseRelease(named(w).CoolBar1, Qt::LeftButton);
    QCOMPARE(named(w).CoolBar1->rowCount(), 6);
}

void TestLayout::rollUpAndDown() {
    FreshSettings fresh;
    Messages messages;
    Form1 w{QString()};
    w.show();
    const int fitted = w.height();
    w.context()->setCurrentFile("/music/a.wav");
    w.RollUp();
    QVERIFY(w.rolledUp());
    QTRY_VERIFY(w.height() < fitted / 2);
    QCOMPARE(w.windowTitle(), QString("Zarvi - /music/a.wav"));
    w.resize(w.width(), fitted); // stays collapsed
    QTRY_VERIFY(w.height() < fitted / 2);
    w.RollUp();
    QVERIFY(!w.rolledUp());
    QTRY_COMPARE(w.height(), fitted);
    QCOMPARE(w.windowTitle(), QString("Zarvi"));
}

// A list of 100,000 files: "100000/100000" is shown whole, not cut at the left.
void TestLayout::counterFitsTheLargestCount() {
    FreshSettings fresh;
    Messages messages;
    QTemporaryDir folder;
    for (int i = 0; i < 100000; ++i) {
        const QByteArray name = QFile::encodeName(folder.filePath(QString::number(i) + ".wav"));
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    // The last file is a real wave, so that the device opens it and the counter stays.
    QVERIFY(zarvi::testing::writeSilentWave(QFile::encodeName(folder.filePath("99999.wav"))));
    settings::write("Options", "AutoPlay", "0");
    settings::write("Options", "SubDir", "0");
    Form1 w{QString()};
    w.show();
    w.Inizializzazione();
    w.NewFileOrFolder(folder.path());
    QCOMPARE(w.context()->FileList().size(), 100000);
    w.mnuEndList_Click();
    QCOMPARE(named(w).lblNum->text(), QString("100000/100000"));
    QVERIFY(named(w).lblNum->width() >=
            named(w).lblNum->fontMetrics().horizontalAdvance(named(w).lblNum->text()));
    QCOMPARE(named(w).lblNum->x() + named(w).lblNum->width(), named(w).Picture1->width());
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
