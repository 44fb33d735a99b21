// Resume where I left off, in the window: what is stored at a pause and at the end of a file,
// a picture shown again without playing, and no place stored for the other start-up choices.
// The place heard after a quit or a kill is in tests/e2e/tst_e2e_resume.cpp.
#include <QImage>
#include <QtTest>

#include "apptesting.h"

using namespace zarvi;
using namespace zarvi::testing;

namespace {

using Transport = BrowsingContext::Transport;

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TstResume : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    static void start(Form1& w) {
        w.show();
        w.Inizializzazione();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(writeFile(path("a.wav"), silentWave(2000)));
        QVERIFY(writeFile(path("b.wav"), silentWave(2000)));
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(path("c.bmp")));
    }

    void aPauseStoresThePlaceAndAnEndStoresTheStart() {
        FreshSettings fresh;
        Messages messages;
        settings::write("Options", "Startup", "3");
        settings::write("Options", "Auto", "0");
        {
            Form1 w{path("b.wav")};
            start(w);
            QTRY_COMPARE(w.context()->transport(), Transport::Playing);
            w.seekTo(1200);
            w.MCIpause();
            QCOMPARE(w.context()->transport(), Transport::Paused);
            // Stored at once, not at the next interval.
            QCOMPARE(settings::read("Options", "LastFile"), path("b.wav"));
            QVERIFY2(std::abs(settings::readNumber("Options", "LastPosition", -1) - 1200) <= 100,
                     qPrintable(settings::read("Options", "LastPosition")));

            w.MCIpause(); // resumes, and plays to the end
            QTRY_COMPARE_WITH_TIMEOUT(w.context()->transport(), Transport::Stopped, 5000);
            QCOMPARE(settings::read("Options", "LastPosition"), QString("0"));
            w.close();
        }
        QCOMPARE(settings::read("Options", "LastPosition"), QString("0"));
        // The same file again, from its start, and playing.
        settings::write("Options", "AutoPlay", "0"); // resuming plays all the same
        Form1 again{QString()};
        start(again);
        QCOMPARE(again.context()->CurrentFile(), path("b.wav"));
        QCOMPARE(again.context()->transport(), Transport::Playing);
        QVERIFY(again.positionMs() < 1000);
        QVERIFY(messages.texts.isEmpty());
    }

    void aPictureIsShownAgainNotPlayed() {
        FreshSettings fresh;
        Messages messages;
        settings::write("Options", "Startup", "3");
        settings::write("Options", "Images", "1");
        settings::write("Options", "Auto", "0");
        {
            Form1 w{path("c.bmp")};
            start(w);
            QCOMPARE(w.context()->CurrentFile(), path("c.bmp"));
            w.close();
        }
        QCOMPARE(settings::read("Options", "LastFile"), path("c.bmp"));
        QCOMPARE(settings::read("Options", "LastPosition"), QString("0"));
        Form1 again{QString()};
        start(again);
        QCOMPARE(again.context()->CurrentFile(), path("c.bmp"));
        QVERIFY(named(again).frmImage->isVisible());
        QVERIFY(messages.texts.isEmpty());
    }

    void theOtherChoicesStoreNoPlace() {
        FreshSettings fresh;
        Messages messages;
        for (const char* choice : {"0", "1", "2"}) {
            settings::write("Options", "Startup", choice);
            Form1 w{path("a.wav")};
            w.show();
            w.Inizializzazione();
            QTRY_COMPARE(w.context()->transport(), Transport::Playing);
            w.MCIpause();
            w.close();
            QVERIFY2(!fresh.keys("Options").contains("LastFile"), choice);
            QVERIFY2(!fresh.keys("Options").contains("LastPosition"), choice);
        }
    }
};

QTEST_MAIN(TstResume)
#include "tst_resume.moc"
