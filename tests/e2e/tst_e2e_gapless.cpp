// One sine tone split into several wave files and played through the main window in auto
// advance: what the audio output receives must be the tone unbroken, not a single sample of
// silence between the files and no jump in the wave where one file meets the next.
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "platform/settings/settings.h"
#include "tests/app/apptesting.h"
#include "tests/e2e/gap_capture.h"
#include "tests/e2e/media_fixtures.h"

using namespace zarvi;
using namespace zarvi::e2e;
using namespace zarvi::testing;

namespace {

constexpr double kHz = 440;
constexpr double kAmplitude = 10000;

qint16 toneSample(qint64 n) {
    // A cosine: the first sample is loud, so a late start is not mistaken for the wave.
    return qint16(std::lround(kAmplitude * std::cos(2 * M_PI * kHz * double(n) / 44100)));
}

bool writeWave(const QString& path, qint64 first, qint64 count) {
    QByteArray wave;
    QDataStream out(&wave, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 bytes = quint32(count * 2);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + bytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(44100) << quint32(88200) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << bytes;
    for (qint64 n = first; n < first + count; ++n)
        out << toneSample(n);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(wave) == wave.size();
}

// Where the capture first leaves the tone: a run of near-silence (the wave is near zero for
// one sample at a time) or a step larger than the tone's steepest.
QString firstBreak(const QVector<qint16>& s) {
    const int maxStep = int(kAmplitude * 2 * M_PI * kHz / 44100 * 1.2);
    for (qsizetype i = 0; i < s.size(); ++i) {
        qsizetype end = i;
        while (end < s.size() && std::abs(s[end]) < 100)
            ++end;
        if (end - i >= 3)
            return QStringLiteral("%1 samples of silence at sample %2").arg(end - i).arg(i);
        if (i > 0 && std::abs(int(s[i]) - int(s[i - 1])) > maxStep)
            return QStringLiteral("a step of %1 at sample %2")
                .arg(int(s[i]) - int(s[i - 1]))
                .arg(i);
    }
    return QString();
}

// The samples from `from` on that stay below the level of a note.
constexpr int kQuiet = 60;
qsizetype quietRun(const QVector<qint16>& s, qsizetype from) {
    qsizetype end = from;
    while (end < s.size() && std::abs(s[end]) < kQuiet)
        ++end;
    return end - from;
}

// A stretch of 10 ms between `from` and `to` without a sample at a note's level: a note lost.
QString silentBlock(const QVector<qint16>& s, qsizetype from, qsizetype to) {
    constexpr qsizetype kBlock = 441;
    for (qsizetype b = from; b + kBlock <= to; b += kBlock) {
        bool sounds = false;
        for (qsizetype i = b; i < b + kBlock && !sounds; ++i)
            sounds = std::abs(s[i]) >= kQuiet;
        if (!sounds) return QStringLiteral("silent at sample %1").arg(b);
    }
    return QString();
}

} // namespace

class TstE2eGapless : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Plays the folder's files through the window in auto advance to the last one's end,
    // what the output receives captured.
    void playInAutoAdvance(const QString& folder, int files) {
        QFile::remove(settings::settingsFilePath());
        settings::write("Options", "Startup", "0");
        qputenv("ZARVI_AUDIO_SINK", gapCaptureSinkDescription().toUtf8());
        auto w = std::make_unique<Form1>(folder);
        w->show();
        w->Inizializzazione();
        QVERIFY(pressed(*w, "auto"));
        QTRY_VERIFY_WITH_TIMEOUT(w->context()->CurrentIndex() == files - 1 &&
                                     w->context()->transport() ==
                                         BrowsingContext::Transport::Stopped,
                                 30000);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        setMessageSink([](QMessageBox::Icon, const QString& text) { QFAIL(qPrintable(text)); });
    }

    void aSplitToneJoinsWithoutSilence() {
        const QString folder = dir_.filePath("tone");
        QVERIFY(QDir().mkpath(folder));
        constexpr int kFiles = 8;
        qint64 total = 0;
        for (int i = 0; i < kFiles; ++i) {
            const qint64 count = 11025 + 97 * i; // a quarter second, cut anywhere in a period
            QVERIFY(writeWave(folder + QStringLiteral("/part%1.wav").arg(i), total, count));
            total += count;
        }
        playInAutoAdvance(folder, kFiles);
        if (QTest::currentTestFailed()) return;

        const QVector<qint16> heard = gapCaptureSamples();
        const QString broken = firstBreak(heard);
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
        QCOMPARE(gapCaptureFormatChanges(), 0);
        QCOMPARE(heard.size(), total);
        for (qsizetype n = 0; n < heard.size(); ++n)
            if (std::abs(heard[n] - toneSample(n)) > 1)
                QFAIL(qPrintable(QStringLiteral("sample %1 differs").arg(n)));
    }

    // MIDI files (one organ note each) after one another and between waves: each file's sound
    // starts where the one before ended. The synthesizer's attack leaves the first milliseconds
    // of a note near silence; that of the first note (under 10 ms) is the most a join may
    // hold, a wave starts at once, and every file sounds to its end. The system data folders
    // lead nowhere (CMakeLists.txt), so a note sounds only with the soundfont the engine gives.
    void midiJoinsHoldOnlyTheAttack_data() {
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("MIDI after MIDI") << QStringList{"mid", "mid", "mid", "mid", "mid", "mid"};
        QTest::newRow("waves and MIDI in turn")
            << QStringList{"wav", "mid", "wav", "mid", "wav", "mid"};
    }
    void midiJoinsHoldOnlyTheAttack() {
        QFETCH(QStringList, kinds);
        const QString folder = dir_.filePath(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        constexpr qint64 kSamples = 44100 * 3 / 10; // 300 ms: a whole number of MIDI ticks
        for (int i = 0; i < kinds.size(); ++i) {
            const QString name = folder + QStringLiteral("/part%1.").arg(i) + kinds[i];
            QVERIFY(kinds[i] == "mid" ? writeMidi(name, 69, 300) : writeWave(name, 0, kSamples));
        }
        playInAutoAdvance(folder, int(kinds.size()));
        if (QTest::currentTestFailed()) return;

        const QVector<qint16> heard = gapCaptureSamples();
        QCOMPARE(gapCaptureFormatChanges(), 0);
        QCOMPARE(heard.size(), kSamples * kinds.size());
        const qsizetype attack = quietRun(heard, kSamples * kinds.indexOf("mid"));
        QVERIFY2(attack > 0 && attack < 441, qPrintable(QString::number(attack))); // 10 ms
        for (int i = 0; i < kinds.size(); ++i) {
            const qsizetype start = kSamples * i;
            const qsizetype quiet = quietRun(heard, start);
            QVERIFY2(
                quiet <= (kinds[i] == "mid" ? attack : 0),
                qPrintable(
                    QStringLiteral("file %1 starts with %2 samples of silence").arg(i).arg(quiet)));
            const QString silent = silentBlock(heard, start + quiet, start + kSamples);
            QVERIFY2(silent.isEmpty(),
                     qPrintable(QStringLiteral("file %1: %2").arg(i).arg(silent)));
        }
    }
};

QTEST_MAIN(TstE2eGapless)
#include "tst_e2e_gapless.moc"
