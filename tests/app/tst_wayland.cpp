// Zarvi on Wayland: the test starts its own compositor (weston's headless back end, in a
// runtime folder of its own) and runs the window as a Wayland client. The window comes up,
// lists a folder and plays a file; the preferences, details and about boxes open; Always on
// Top is off, with a tool tip that says why, and leaves the window alone.
#include <QApplication>
#include <QDialog>
#include <QtTest>

#include "tests/app/apptesting.h"
#include "tests/support/weston_server.h"

using namespace zarvi;
using namespace zarvi::testing;

class TestWayland : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void windowListsAndPlays();
    void boxesOpen();
    void alwaysOnTopIsOff();
    void aPictureWhoseFileChangedIsNotShown();

private:
    void start();
    QTemporaryDir media_;
    std::unique_ptr<FreshSettings> fresh_;
    std::unique_ptr<Messages> messages_;
    std::unique_ptr<Form1> w_;
};

void TestWayland::init() {
    w_.reset();
    fresh_ = std::make_unique<FreshSettings>();
    messages_.reset(); // the old recorder unhooks itself as it goes: before the new one hooks in
    messages_ = std::make_unique<Messages>();
    for (const char* name : {"a.wav", "b.wav"}) {
        QFile f(media_.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(silentWave());
    }
}

void TestWayland::start() {
    w_ = std::make_unique<Form1>(media_.path());
    w_->show();
    w_->Inizializzazione();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get(), 10000));
}

void TestWayland::windowListsAndPlays() {
    QCOMPARE(QGuiApplication::platformName(), QString("wayland"));
    start();
    QCOMPARE(w_->context()->FileList().toStringList(),
             QStringList({media_.filePath("a.wav"), media_.filePath("b.wav")}));
    QCOMPARE(w_->context()->CurrentFile(), media_.filePath("a.wav"));
    // Auto play is on by default: the file plays (into a silent sink), then the next.
    QTRY_VERIFY_WITH_TIMEOUT(w_->context()->CurrentIndex() == 1, 10000);
    QCOMPARE(messages_->texts, QStringList{});
}

void TestWayland::boxesOpen() {
    settings::write("Options", "AutoPlay", "0");
    start();
    QStringList opened;
    // Each box is closed as soon as it shows, whether it runs its own loop or not.
    auto closeWhenShown = [&opened] {
        QTimer* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, &opened] {
            if (QWidget* box = QApplication::activeModalWidget(); box && box->isVisible()) {
                if (QTest::qWaitForWindowExposed(box, 5000)) opened << box->objectName();
                box->close();
                poll->deleteLater();
            }
        });
        poll->start(20);
    };
    for (const char* command : {"mnuOptions", "mnuDetails", "mnuAbout"}) {
        const int before = opened.size();
        closeWhenShown();
        action(*w_, command)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(opened.size() == before + 1, 10000);
    }
    QCOMPARE(opened, QStringList({"frmOptions", "frmDetails", "Formabout"}));
    QCOMPARE(messages_->texts, QStringList{});
}

void TestWayland::alwaysOnTopIsOff() {
    settings::write("Options", "AutoPlay", "0");
    settings::write("Options", "AlwaysOnTop", "1"); // from an X11 session
    start();
    QAction* item = action(*w_, "mnuAlwaysOnTop");
    QVERIFY(!item->isEnabled());
    QVERIFY2(item->toolTip().contains("Wayland"), qPrintable(item->toolTip()));
    QVERIFY(!(w_->windowFlags() & Qt::WindowStaysOnTopHint));
    const WId window = w_->winId();
    QTest::keyClick(w_.get(), Qt::Key_T, Qt::ControlModifier);
    QVERIFY(!(w_->windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(w_->winId(), window); // never made anew
    w_->close();
    QCOMPARE(settings::read("Options", "AlwaysOnTop"), QString("1")); // kept for X11
}

// The viewer paints a picture from its file again when it is shown again; a file changed
// since is not shown in its place: the viewer goes and the window says it cannot be loaded.
void TestWayland::aPictureWhoseFileChangedIsNotShown() {
    settings::write("Options", "Images", "1");
    settings::write("Options", "Auto", "0");
    const QString folder = media_.filePath("pictures");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/c.bmp";
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(path, "bmp"));
    w_ = std::make_unique<Form1>(path);
    w_->show();
    w_->Inizializzazione();
    FrmImage* viewer = named(*w_).frmImage;
    QTRY_VERIFY_WITH_TIMEOUT(viewer->isVisible(), 10000);
    QVERIFY(QTest::qWaitForWindowExposed(viewer, 10000));
    QTRY_VERIFY(!viewer->keepsDecodedPicture());
    viewer->hide();
    picture.fill(Qt::darkRed);
    QVERIFY(picture.save(path + ".new", "bmp"));
    QVERIFY(QFile::remove(path) && QFile::rename(path + ".new", path));
    viewer->show();
    QTRY_COMPARE_WITH_TIMEOUT(messages_->texts.size(), 1, 10000);
    QVERIFY2(messages_->texts.at(0).startsWith("Unable to load " + path + "."),
             qPrintable(messages_->texts.at(0)));
    QVERIFY(!viewer->isVisible());
}

// The compositor, started before the application connects to it and ended after.
int main(int argc, char** argv) {
    WestonServer weston;
    QApplication app(argc, argv);
    TestWayland test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland.moc"
