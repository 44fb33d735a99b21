// Resume where I left off, in the window: what is stored at a pause and at the end of a file,
// a picture shown again without playing, and no place stored for the other start-up choices.
// The place heard after a quit or a kill is in tests/e2e/tst_e2e_resume.cpp.
#include <QDataStream>
#include <QImage>
#include <QtTest>

#include "apptesting.h"

using namespace zarvi;
using namespace zarvi::testing;

namespace {

// `milliseconds` of 8-bit 8 kHz silence.
bool writeSilence(const QString& path, int milliseconds) {
    const quint32 rate = 8000, samples = rate * quint32(milliseconds) / 1000;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << rate << quint16(1) << quint16(8);
    out.writeRawData("data", 4);
    out << samples;
    out.writeRawData(QByteArray(int(samples), char(0x80)).constData(), int(samples));
    return true;
}

using Transport = BrowsingContext::Transport;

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
        QVERIFY(writeSilence(path("a.wav"), 2000));
        QVERIFY(writeSilence(path("b.wav"), 2000));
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
