// Times, numbers, sizes, counters, the file box tooltip, the smart-loop rule and the image delay.
#include <QTest>

#include "playback/playback_text.h"

using namespace zarvi::playback;

namespace {
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kDe(QLocale::German, QLocale::Germany);
} // namespace

class TstPlaybackText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leadingNumberRule_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "44100" << 44100.0;
        QTest::newRow("blanks first") << "  16" << 16.0;
        QTest::newRow("decimal") << "12.75" << 12.75;
        QTest::newRow("trailing words") << "2 channels" << 2.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("word") << "playing" << 0.0;
        QTest::newRow("lone point") << "." << 0.0;
        QTest::newRow("sign is not a number") << "-5" << 0.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
    }
    void leadingNumberRule() {
        QFETCH(QString, reply);
        QFETCH(double, value);
        QCOMPARE(leadingNumber(reply), value);
    }

    void minutesAndSeconds_data() {
        QTest::addColumn<double>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("59600 rounds up to a minute") << 59600.0 << "1:00";
        QTest::newRow("2500 ties to even 2") << 2500.0 << "0:02";
        QTest::newRow("3500 ties to even 4") << 3500.0 << "0:04";
        QTest::newRow("no hours") << 4000000.0 << "66:40";
        QTest::newRow("2 h 5 min") << 7500000.0 << "125:00";
        QTest::newRow("zero") << 0.0 << "0:00";
        QTest::newRow("499 ms") << 499.0 << "0:00";
        QTest::newRow("1000 ms") << 1000.0 << "0:01";
    }
    void minutesAndSeconds() {
        QFETCH(double, ms);
        QFETCH(QString, text);
        QCOMPARE(minutesSeconds(ms), text);
    }

    void positionTextIsTwelveWide() {
        QCOMPARE(positionText(61000), QStringLiteral("1:01        "));
        QCOMPARE(positionText(7500000).size(), 12);
    }

    // The timer wakes when the label's text changes: never before, and not one step after.
    void nextChangeOfTheShownSecond() {
        for (const bool down : {false, true}) {
            const long long step = down ? -1 : 1;
            for (long long ms = -2600; ms <= 4600; ++ms) {
                const long long d = msUntilShownSecondChanges(ms, down);
                const QString now = minutesSeconds(double(ms));
                QVERIFY2(d >= 1 && d <= 1001, qPrintable(QString::number(ms)));
                QVERIFY2(minutesSeconds(double(ms + step * d)) != now,
                         qPrintable(QStringLiteral("%1 %2").arg(ms).arg(down)));
                QVERIFY2(minutesSeconds(double(ms + step * (d - 1))) == now,
                         qPrintable(QStringLiteral("%1 %2").arg(ms).arg(down)));
            }
        }
    }

    void numbers() {
        QCOMPARE(shortest(44100), QStringLiteral("44100"));
        QCOMPARE(shortest(0.5), QStringLiteral("0.5"));
        QCOMPARE(shortest(0), QStringLiteral("0"));
        QCOMPARE(grouped(1234567, kUs), QStringLiteral("1,234,567"));
        QCOMPARE(grouped(0, kUs), QStringLiteral("0"));
        QCOMPARE(grouped(1234567, kDe), QStringLiteral("1.234.567"));
        // the C locale omits separators by default; grouping must still show
        QCOMPARE(grouped(1234, QLocale::c()), QStringLiteral("1,234"));
        QCOMPARE(oneDecimal(172.27, kUs), QStringLiteral("172.3"));
        QCOMPARE(oneDecimal(172.27, kDe), QStringLiteral("172,3"));
        QCOMPARE(oneDecimal(1, kUs), QStringLiteral("1.0"));
    }

    void sizes_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("empty") << qint64(0) << "0bytes"
                               << "Size:  bytes";
        QTest::newRow("512") << qint64(512) << "512bytes"
                             << "Size: 512 bytes";
        QTest::newRow("1023") << qint64(1023) << "1023bytes"
                              << "Size: 1,023 bytes";
        QTest::newRow("1024") << qint64(1024) << "1.0Kb"
                              << "Size: 1,024 bytes";
        QTest::newRow("just below 1 MiB") << qint64(1048575) << "1024.0Kb"
                                          << "Size: 1,048,575 bytes";
        QTest::newRow("1 MiB") << qint64(1048576) << "1.0Mb"
                               << "Size: 1,048,576 bytes";
        QTest::newRow("5 GiB") << qint64(5368709120) << "5120.0Mb"
                               << "Size: 5,368,709,120 bytes";
    }
    void sizes() {
        QFETCH(qint64, bytes);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        QCOMPARE(sizeCaption(bytes, kUs), caption);
        QCOMPARE(sizeTooltip(bytes, kUs), tooltip);
    }

    void counter() {
        QCOMPARE(counterCaption(2, 12), QStringLiteral("3/12"));
        QCOMPARE(counterTooltip(2, 12), QStringLiteral("25%"));
        QCOMPARE(counterTooltip(0, 3), QStringLiteral("33%"));
        // The counter is sized for the list's largest caption.
        QCOMPARE(counterWidthSample(12), QStringLiteral("00000/00000"));
        QCOMPARE(counterWidthSample(99999), QStringLiteral("00000/00000"));
        QCOMPARE(counterWidthSample(200000), QStringLiteral("000000/000000"));
        QCOMPARE(counterWidthSample(2147483647), QStringLiteral("0000000000/0000000000"));
        QCOMPARE(counterTooltip(2, 3), QStringLiteral("100%"));
        QCOMPARE(counterTooltip(0, 0), QString());
    }

    void fileBoxTooltipWords() {
        const QDateTime when(QDate(2024, 3, 5), QTime(14, 7));
        const QString date = kUs.toString(when, QLocale::ShortFormat);
        QCOMPARE(fileBoxTooltip("WAV audio", when, false, false, kUs),
                 "WAV audio - Last saved " + date);
        QCOMPARE(fileBoxTooltip("WAV audio", when, true, true, kUs),
                 "WAV audio - Last saved " + date + " Read only Hidden");
        QCOMPARE(fileBoxTooltip("", when, false, true, kUs), " - Last saved " + date + " Hidden");
    }

    void smartLoop_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<long long>("setting");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("applies");
        QTest::newRow("small wave") << "/m/a.WAV" << true << 1LL << qint64(1048575) << true;
        QTest::newRow("lower-case ending") << "/m/a.wav" << true << 1LL << qint64(100) << true;
        QTest::newRow("exactly 1 MiB") << "/m/a.wav" << true << 1LL << qint64(1048576) << false;
        QTest::newRow("loop released") << "/m/a.wav" << false << 1LL << qint64(100) << false;
        QTest::newRow("SmartLoop 0") << "/m/a.wav" << true << 0LL << qint64(100) << false;
        QTest::newRow("SmartLoop 2") << "/m/a.wav" << true << 2LL << qint64(100) << false;
        QTest::newRow("not a wave") << "/m/a.mp3" << true << 1LL << qint64(100) << false;
        QTest::newRow("unreadable size") << "/m/a.wav" << true << 1LL << qint64(-1) << false;
    }
    void smartLoop() {
        QFETCH(QString, file);
        QFETCH(bool, loop);
        QFETCH(long long, setting);
        QFETCH(qint64, size);
        QFETCH(bool, applies);
        const std::optional<qint64> known = size < 0 ? std::nullopt : std::optional<qint64>(size);
        QCOMPARE(smartLoopApplies(file, loop, setting, known), applies);
    }

    void imageDelayTicks() {
        int ticks = 0;
        int dueAt = 0;
        for (int i = 1; i <= 120 && dueAt == 0; ++i)
            if (imageTickDue(ticks, 3000)) dueAt = i;
        QCOMPARE(dueAt, 60);
        QCOMPARE(ticks, 0);

        // delays below one tick advance every tick instead of never
        ticks = 0;
        QVERIFY(imageTickDue(ticks, 20));
        QVERIFY(imageTickDue(ticks, 0));

        // a count past a shortened delay is due at the next tick, not after a wrap
        ticks = 100;
        QVERIFY(imageTickDue(ticks, 500));
        QCOMPARE(ticks, 0);
    }
};

QTEST_APPLESS_MAIN(TstPlaybackText)
#include "tst_playback_text.moc"
