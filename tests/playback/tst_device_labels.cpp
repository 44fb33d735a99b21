// The status labels assembled from what an opened device answers.
#include <QTest>

#include "playback/device_labels.h"

using namespace zarvi::playback;

namespace {
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

DeviceReplies pcmWave() {
    DeviceReplies r;
    r.rate = "44100";
    r.bits = "16";
    r.chans = "2";
    r.samplesLengthOk = true;
    r.samplesLength = "2646000";
    r.length = "60000";
    r.bps = "176400";
    r.formatTagOk = true;
    r.formatTag = "pcm";
    r.device = "waveaudio";
    return r;
}
} // namespace

class TstDeviceLabels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pcmWaveFile() {
        const DeviceCaptions c = deviceCaptions(pcmWave(), kUs);
        QCOMPARE(c.format, QStringLiteral("44100Hz 16bit Stereo"));
        QCOMPARE(c.formatTip, QStringLiteral("Format: PCM - MCI device: waveaudio"));
        QCOMPARE(c.length, QStringLiteral("1:00"));
        QCOMPARE(c.lengthTip, QStringLiteral("Length: 60,000 milliseconds - 2,646,000 samples"));
        QCOMPARE(c.bps, QStringLiteral("172.3Kbps"));
        QCOMPARE(c.bpsTip, QStringLiteral("Bitrate: 176400bps"));
        QVERIFY(c.sliderEnabled);
        QCOMPARE(c.sliderMaximum, 60000);
        QVERIFY(!needsProduct(pcmWave()));
    }

    void midiFileShowsProduct() {
        DeviceReplies r;
        r.samplesLengthOk = false;
        r.length = "4500";
        r.device = "sequencer";
        r.product = "GStreamer MIDI";
        QVERIFY(needsProduct(r));
        const DeviceCaptions c = deviceCaptions(r, kUs);
        QCOMPARE(c.format, QStringLiteral("GStreamer MIDI"));
        QCOMPARE(c.formatTip, QStringLiteral("MCI device: sequencer"));
        QCOMPARE(c.bps, QStringLiteral("n/a"));
        QCOMPARE(c.bpsTip, QString());
        QCOMPARE(c.length, QStringLiteral("0:04"));
        // milliseconds known, samples not: the tooltip ends in " - "
        QCOMPARE(c.lengthTip, QStringLiteral("Length: 4,500 milliseconds - "));
    }

    void lengthThreshold_data() {
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("slider");
        QTest::newRow("999 ms") << "999"
                                << "999ms"
                                << "Length: 2,646,000 samples" << true;
        QTest::newRow("1000 ms") << "1000"
                                 << "0:01"
                                 << "Length: 1,000 milliseconds - 2,646,000 samples" << true;
        QTest::newRow("no length") << ""
                                   << "0ms"
                                   << "Length: 2,646,000 samples" << false;
        QTest::newRow("fraction") << "850.5"
                                  << "850.5ms"
                                  << "Length: 2,646,000 samples" << true;
    }
    void lengthThreshold() {
        QFETCH(QString, length);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        QFETCH(bool, slider);
        DeviceReplies r = pcmWave();
        r.length = length;
        const DeviceCaptions c = deviceCaptions(r, kUs);
        QCOMPARE(c.length, caption);
        QCOMPARE(c.lengthTip, tooltip);
        QCOMPARE(c.sliderEnabled, slider);
    }

    void channelWords_data() {
        QTest::addColumn<QString>("chans");
        QTest::addColumn<QString>("word");
        QTest::newRow("mono") << "1"
                              << "Mono";
        QTest::newRow("stereo") << "2"
                                << "Stereo";
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("six") << "6"
                             << "6chn";
    }
    void channelWords() {
        QFETCH(QString, chans);
        QFETCH(QString, word);
        QCOMPARE(channelWord(chans), word);
        DeviceReplies r = pcmWave();
        r.chans = chans;
        QCOMPARE(deviceCaptions(r, kUs).format, "44100Hz 16bit " + word);
    }

    void failedQueriesFallBack() {
        DeviceReplies r = pcmWave();
        r.formatTagOk = false;
        r.formatTag.clear();
        r.samplesLengthOk = false;
        r.bps.clear();
        r.device = "MPEGVideo";
        const DeviceCaptions c = deviceCaptions(r, kUs);
        QCOMPARE(c.formatTip, QStringLiteral("MCI device: MPEGVideo"));
        QCOMPARE(c.bps, QStringLiteral("n/a"));
        QCOMPARE(c.lengthTip, QStringLiteral("Length: 60,000 milliseconds - "));
    }

    void pictureCaptions() {
        using zarvi::picture::PictureKind;
        QCOMPARE(pictureCaption(PictureKind::Bitmap), QStringLiteral("Raster Image"));
        QCOMPARE(pictureCaption(PictureKind::Metafile), QStringLiteral("Picture Metafile"));
        QCOMPARE(pictureCaption(PictureKind::Icon), QStringLiteral("Icon"));
        QCOMPARE(pictureCaption(PictureKind::Other), QStringLiteral("Image"));
        QCOMPARE(pictureSizeCaption(QSize(640, 480)), QStringLiteral("480x640"));
    }
};

QTEST_APPLESS_MAIN(TstDeviceLabels)
#include "tst_device_labels.moc"
