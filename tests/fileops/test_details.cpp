// The details text as plain functions: size texts, attribute words, the order of the device
// queries and the assembly of every line.
#include <QtTest>

#include "fileops/details.h"
#include "fileops/names.h"

using namespace zarvi::fileops;

class TestDetails : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sizeTexts_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "en_US"
                           << "0 bytes";
        QTest::newRow("1023") << qint64(1023) << "en_US"
                              << "1023 bytes";
        QTest::newRow("1024") << qint64(1024) << "en_US"
                              << "1.0 Kb (1,024 bytes)";
        QTest::newRow("1048575") << qint64(1048575) << "en_US"
                                 << "1024.0 Kb (1,048,575 bytes)";
        QTest::newRow("1048576") << qint64(1048576) << "en_US"
                                 << "1.0 Mb (1,048,576 bytes)";
        QTest::newRow("5 GiB") << qint64(5) * 1073741824 << "en_US"
                               << "5120.0 Mb (5,368,709,120 bytes)";
        QTest::newRow("German separators") << qint64(2048) << "de_DE"
                                           << "2,0 Kb (2.048 bytes)";
    }
    void sizeTexts() {
        QFETCH(qint64, bytes);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(sizeText(bytes, QLocale(locale)), text);
    }

    void attributeWordsInOrder() {
        QCOMPARE(attributeWords(false, false), QString("Normal"));
        QCOMPARE(attributeWords(true, false), QString("Read only"));
        QCOMPARE(attributeWords(false, true), QString("Hidden"));
        QCOMPARE(attributeWords(true, true), QString("Read only Hidden"));
    }

    // The queries go out in the order that leaves the device in milliseconds, with the
    // buffers of the table; a refused time format skips its length query.
    void queryOrderAndBuffers() {
        QStringList sent;
        const auto device = queryDevice([&](const QString& command, QString* reply, int capacity) {
            sent << QString("%1|%2").arg(command).arg(capacity);
            if (command == "set dede time format samples") return 274;
            if (command == "set dede time format milliseconds ") return 0;
            if (command == "status dede length") {
                *reply = "59500";
                return 0;
            }
            if (command == "status dede tempo") {
                *reply = "120";
                return 0;
            }
            return 274;
        });
        const QStringList expected{"status dede samplespersec|12",
                                   "status dede bitspersample|12",
                                   "status dede channels|12",
                                   "status dede bytespersec|12",
                                   "status dede format tag|20",
                                   "status dede alignment|12",
                                   "set dede time format samples|0",
                                   "set dede time format milliseconds |0",
                                   "status dede length|12",
                                   "info dede product|20",
                                   "info dede output|128",
                                   "info dede copyright|128",
                                   "info dede name|128",
                                   "status dede tempo|128",
                                   "status dede port|128",
                                   "info dede video algorithm|30",
                                   "info dede video quality|30",
                                   "capability dede device type|20"};
        QCOMPARE(sent, expected);
        QCOMPARE(device.lengthSamples, QString());
        QCOMPARE(device.lengthMs, QString("59500"));
        QCOMPARE(device.tempo, QString("120"));
    }

    void everyLineInItsPlace() {
        FileBlock file{"tone.wav",
                       "/music",
                       176444,
                       "WAV audio",
                       true,
                       true,
                       QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
        const QLocale en("en_US");
        const QString block = "Filename:\t\ttone.wav\r\n"
                              "Location:\t\t/music\r\n"
                              "Size:\t\t172.3 Kb (176,444 bytes)\r\n"
                              "Type:\t\tWAV audio\r\n"
                              "Attributes:\tRead only Hidden\r\n"
                              "Last saved:\t" +
                              en.toString(file.modified, QLocale::ShortFormat) + "\r\n";
        // A device that answers nothing: the file block alone.
        QCOMPARE(detailsText(file, {}, en, en), block);

        DeviceItems d;
        d.deviceType = "waveaudio", d.product = "GStreamer Wave", d.formatTag = "pcm";
        d.samplesPerSec = "44100", d.bitsPerSample = "16", d.channels = "2", d.alignment = "4";
        d.lengthMs = "59500", d.lengthSamples = "2623950", d.bytesPerSec = "176400";
        d.output = "pulsesink", d.name = "A name", d.copyright = "(c) us", d.tempo = "150";
        d.port = "1", d.videoAlgorithm = "Motion JPEG", d.videoQuality = "642 kbps";
        QCOMPARE(detailsText(file, d, en, en), block +
                                                   "\r\nMci device:\twaveaudio"
                                                   "\r\nProduct:\t\tGStreamer Wave"
                                                   "\r\nFormat:\t\tpcm"
                                                   "\r\nSample rate:\t44100"
                                                   "\r\nBit depth:\t\t16"
                                                   "\r\nChannels:\t2"
                                                   "\r\nBlock align:\t4"
                                                   "\r\nLength:\t\t1:00"
                                                   "\r\nMilliseconds:\t59,500"
                                                   "\r\nSamples:\t\t2,623,950"
                                                   "\r\nBytes per second:\t172.3Kbps - 176400bps"
                                                   "\r\nOutput:\t\tpulsesink"
                                                   "\r\nName:\t\tA name"
                                                   "\r\nCopyright:\t(c) us"
                                                   "\r\nTempo:\t\t150 bpm"
                                                   "\r\nPort:\t\t1"
                                                   "\r\nVideo algorithm:\tMotion JPEG"
                                                   "\r\nVideo Quality:\t642 kbps");
        QCOMPARE(detailsTitle("tone.wav"), QString("tone.wav - Details"));
    }

    void lengthsRoundToEvenSeconds_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("length");
        QTest::newRow("75400") << "75400"
                               << "Length:\t\t1:15";
        QTest::newRow("3600000") << "3600000"
                                 << "Length:\t\t60:00";
        QTest::newRow("2500 ties to even") << "2500"
                                           << "Length:\t\t0:02";
        QTest::newRow("3500 ties to even") << "3500"
                                           << "Length:\t\t0:04";
    }
    void lengthsRoundToEvenSeconds() {
        QFETCH(QString, reply);
        QFETCH(QString, length);
        DeviceItems d;
        d.lengthMs = reply;
        QVERIFY(detailsText({}, d).contains("\r\n" + length + "\r\n"));
    }

    void namesThatCannotBeFileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain") << "b.wav" << false;
        QTest::newRow("blank and unicode") << "é b.wav" << false;
        QTest::newRow("255 bytes") << QString(251, 'a') + ".wav" << false;
        QTest::newRow("256 bytes") << QString(252, 'a') + ".wav" << true;
        QTest::newRow("128 two-byte letters") << QString(128, QChar(0xE9)) << true;
        QTest::newRow("slash") << "a/b.wav" << true;
        QTest::newRow("dot") << "." << true;
        QTest::newRow("dot dot") << ".." << true;
        QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << true;
    }
    void namesThatCannotBeFileNames() {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        QCOMPARE(!nameRefusal(name).isEmpty(), refused);
    }
};

QTEST_GUILESS_MAIN(TestDetails)
#include "test_details.moc"
