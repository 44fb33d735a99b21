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

} // namespace

class TstE2eGapless : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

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
        QFile::remove(settings::settingsFilePath());
        settings::write("Options", "Startup", "0");
        qputenv("ZARVI_AUDIO_SINK", gapCaptureSinkDescription().toUtf8());

        auto w = std::make_unique<Form1>(folder);
        w->show();
        w->Inizializzazione();
        QVERIFY(pressed(*w, "auto"));
        QTRY_VERIFY_WITH_TIMEOUT(w->context()->CurrentIndex() == kFiles - 1 &&
                                     w->context()->transport() ==
                                         BrowsingContext::Transport::Stopped,
                                 30000);
        w.reset();

        const QVector<qint16> heard = gapCaptureSamples();
        const QString broken = firstBreak(heard);
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
        QCOMPARE(heard.size(), total);
        for (qsizetype n = 0; n < heard.size(); ++n)
            if (std::abs(heard[n] - toneSample(n)) > 1)
                QFAIL(qPrintable(QStringLiteral("sample %1 differs").arg(n)));
    }
};

QTEST_MAIN(TstE2eGapless)
#include "tst_e2e_gapless.moc"
