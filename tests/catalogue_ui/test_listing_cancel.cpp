// A listing of a slow file system (delayfs: every lookup and directory read answered late)
// keeps the window drawing and ends at once on Esc, a close or a new folder.

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "app/messages.h"
#include "platform/settings/settings.h"
#include "tests/app/apptesting.h"
#include "tests/catalogue/tree.h"
#include <sys/stat.h>

using zarvi::Form1;
using namespace zarvi::testing;
namespace settings = zarvi::settings;

namespace {

constexpr int kDelayMs = 20;
constexpr int kDepth = 150; // a chain of folders: read one after another, 2 round trips each

dev_t deviceOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : dev_t(0);
}

} // namespace

class TestListingCancel : public QObject {
    Q_OBJECT

    QTemporaryDir source, mountPoint;
    QProcess fs;
    QString slow, quick;
    std::unique_ptr<Form1> w;

    // Lists the slow tree; `during` runs once the listing is under way. Returns the time from
    // `during` to the end of the listing, in milliseconds.
    qint64 listSlowTree(const std::function<void()>& during) {
        QElapsedTimer sinceAction;
        QTimer::singleShot(300, w.get(), [&] {
            sinceAction.start();
            during();
        });
        w->context()->setCurrentFolder(slow);
        w->Lista();
        return sinceAction.isValid() ? sinceAction.elapsed() : -1;
    }

private Q_SLOTS:
    void initTestCase() {
        QString chain;
        for (int i = 0; i < kDepth; ++i)
            chain += QStringLiteral("d%1/").arg(i);
        makeTree(source.path(), {"top.wav", chain + "deep.wav"});
        quick = mountPoint.path() + "/quick";
        makeTree(mountPoint.path(), {"quick/q.wav"});
        slow = mountPoint.path() + "/slow";
        QVERIFY(QDir().mkpath(slow));
        if (!QFile::exists("/dev/fuse")) QSKIP("no /dev/fuse: FUSE cannot run here");
        fs.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fs.start(qEnvironmentVariable("ZARVI_BUILD_DIR") + "/delayfs",
                 {source.path(), slow, QString::number(kDelayMs)});
        QVERIFY2(fs.waitForStarted(), qPrintable(fs.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(deviceOf(slow) != deviceOf(mountPoint.path()), 5000);
    }
    void cleanupTestCase() {
        w.reset();
        if (fs.state() == QProcess::Running) {
            fs.terminate(); // it unmounts as it ends
            fs.waitForFinished(5000);
        }
    }
    void init() {
        settings::write("Options", "AutoPlay", "0");
        settings::write("Options", "SubDir", "1");
        zarvi::setMessageSink([](QMessageBox::Icon, const QString&) {});
        w = std::make_unique<Form1>(QString());
        w->show();
        w->Inizializzazione();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    void cleanup() {
        w.reset();
        zarvi::setMessageSink({});
    }

    void escEndsTheListingAtOnceWhileTheWindowKeepsWorking() {
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(10);
        QWidget* subdir = named(*w).Toolbar1->widgetForAction(action(*w, "subdir"));
        const qint64 ms = listSlowTree([&] {
            // Other input is dropped while the listing runs: no command runs inside it.
            QTest::mouseClick(subdir, Qt::LeftButton);
            QTest::keyClick(w.get(), Qt::Key_Space);
            QTest::keyClick(w.get(), Qt::Key_Escape);
        });
        QVERIFY2(ms >= 0, "the listing ended before Esc");
        qInfo("Esc ended the listing in %lld ms", ms);
        QVERIFY2(ms < 100, qPrintable(QStringLiteral("Esc took %1 ms").arg(ms)));
        QVERIFY2(ticks >= 10, qPrintable(QStringLiteral("%1 timer ticks in 300 ms").arg(ticks)));
        QVERIFY(pressed(*w, "subdir"));
        QCOMPARE(named(*w).lblFormat->text(), QString("listing cancelled"));
        QVERIFY(w->context()->listIsEmpty());
        QVERIFY(settings::read("Recent File List", "1") != slow);
    }

    void aCloseEndsTheListingAndThenTheWindow() {
        const qint64 ms = listSlowTree([&] { w->close(); });
        QVERIFY(ms >= 0 && ms < 100);
        QVERIFY(w->isVisible()); // closed only once the listing is over
        QTRY_VERIFY(!w->isVisible());
        QVERIFY(w->hasUnloaded());
    }

    void aNewFolderEndsTheListingAndOpens() {
        const qint64 ms = listSlowTree([&] { w->NewFileOrFolder(quick); });
        QVERIFY(ms >= 0 && ms < 100);
        QTRY_COMPARE(w->context()->CurrentFolder(), quick);
        QCOMPARE(w->context()->CurrentFile(), quick + "/q.wav");
    }

    void anUndisturbedListingFindsEverything() {
        press(*w, "subdir", false); // the top folder alone: one round trip
        w->context()->setCurrentFolder(slow);
        w->Lista();
        QCOMPARE(w->context()->FileList().toStringList(), QStringList({slow + "/top.wav"}));
    }
};

QTEST_MAIN(TestListingCancel)
#include "test_listing_cancel.moc"
