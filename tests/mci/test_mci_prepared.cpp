// The first open made ready ahead (prepareFirstOpen): the open of the prepared file takes on
// the sound that already plays; another file, a changed or a vanished one start afresh and
// the prepared sound stops. Heard through a sink that writes what it plays, in real time.

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "mci_test_support.h"
#include "platform/mci/errors.h"
#include <utime.h>

using namespace zarvi::mci;
using namespace mcitest;

namespace {

constexpr int kRate = 8000;

// A mono wave whose sample n holds n: a play that starts again shows as a step back.
bool writeRamp(const QString& path, int samples) {
    QByteArray wave = "RIFF";
    auto put = [&wave](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wave += char((value >> (8 * i)) & 0xFF);
    };
    put(36 + samples * 2, 4);
    wave += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    wave += "data";
    put(samples * 2, 4);
    for (int n = 0; n < samples; ++n)
        put(quint32(n), 2);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(wave) == wave.size();
}

// Writes the samples it plays, at the clock's pace, into `path`.
QByteArray rawSink(const QString& path) {
    return ("audioconvert ! audio/x-raw,format=S16LE,channels=1 ! filesink sync=true "
            "buffer-mode=unbuffered location=\"" +
            path + "\"")
        .toUtf8();
}

qint64 heardMs(const QString& capture) {
    return QFileInfo(capture).size() / 2 * 1000 / kRate;
}

// Every sample one more than the one before it, from 0: one unbroken play from the start.
bool unbrokenFromStart(const QString& capture) {
    QFile f(capture);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        if (qint16(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8)) != i / 2) return false;
    return bytes.size() >= 2;
}

} // namespace

class PreparedTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        for (const char* name : {"a.wav", "b.wav"})
            QVERIFY(writeRamp(file(name), 3 * kRate));
    }
    void cleanup() {
        dropPreparedOpen();
        resetEngine();
    }
    void theOpenOfThePreparedFileTakesOnItsSound();
    void anotherFileAChangedOneOrAVanishedOneStartsAfresh_data();
    void anotherFileAChangedOneOrAVanishedOneStartsAfresh();
    void withoutTheWordToPlayTheFileWaitsAtItsStart();

private:
    QString file(const char* name) const { return dir_.filePath(name); }
    // Prepares a.wav to play into `capture` and waits until `ms` of it have been heard.
    void preparePlaying(const QString& capture, int ms) {
        qputenv("ZARVI_AUDIO_SINK", rawSink(capture));
        const QString path = file("a.wav");
        prepareFirstOpen([path] { return path; });
        playPreparedOpen();
        QTRY_VERIFY_WITH_TIMEOUT(heardMs(capture) >= ms, 15000);
    }
    QTemporaryDir dir_;
};

void PreparedTest::theOpenOfThePreparedFileTakesOnItsSound() {
    const QString early = dir_.filePath("taken.raw");
    preparePlaying(early, 300);
    // A sink made from now on writes elsewhere: the open must make none.
    const QString fresh = dir_.filePath("taken-fresh.raw");
    qputenv("ZARVI_AUDIO_SINK", rawSink(fresh));
    QCOMPARE(cmd("open \"" + file("a.wav") + "\" alias dede"), 0);
    QCOMPARE(cmd("play dede"), 0);
    QVERIFY(ask("status dede position").toLongLong() > 0); // it plays on where it was
    QTRY_COMPARE_WITH_TIMEOUT(ask("status dede mode"), QStringLiteral("stopped"), 15000);
    QVERIFY(unbrokenFromStart(early));
    QCOMPARE(heardMs(early), 3000);
    QVERIFY(!QFileInfo::exists(fresh));
}

void PreparedTest::anotherFileAChangedOneOrAVanishedOneStartsAfresh_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("result");
    QTest::newRow("another file") << ""
                                  << "b.wav" << 0;
    QTest::newRow("changed since") << "touch"
                                   << "a.wav" << 0;
    QTest::newRow("vanished") << "remove"
                              << "a.wav" << err::kFileNotFound;
}

void PreparedTest::anotherFileAChangedOneOrAVanishedOneStartsAfresh() {
    QFETCH(QString, change);
    QFETCH(QString, opened);
    QFETCH(int, result);
    QVERIFY(writeRamp(file("a.wav"), 3 * kRate));
    const QString early = dir_.filePath(QTest::currentDataTag() + QStringLiteral(".raw"));
    preparePlaying(early, 300);
    if (change == u"touch") {
        const utimbuf past{1000000000, 1000000000};
        QCOMPARE(::utime(QFile::encodeName(file("a.wav")).constData(), &past), 0);
    }
    if (change == u"remove") QVERIFY(QFile::remove(file("a.wav")));

    const QString fresh = early + ".fresh";
    qputenv("ZARVI_AUDIO_SINK", rawSink(fresh));
    QCOMPARE(cmd("open \"" + file(opened.toLatin1().constData()) + "\" alias dede"), result);
    // The prepared sound has stopped for good.
    const qint64 heard = QFileInfo(early).size();
    QTest::qWait(600);
    QCOMPARE(QFileInfo(early).size(), heard);
    QVERIFY(heardMs(early) < 3000);
    QVERIFY(unbrokenFromStart(early));
    if (result != 0) return;
    QCOMPARE(cmd("play dede"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(ask("status dede mode"), QStringLiteral("stopped"), 15000);
    QVERIFY(unbrokenFromStart(fresh));
    QCOMPARE(heardMs(fresh), 3000);
}

void PreparedTest::withoutTheWordToPlayTheFileWaitsAtItsStart() {
    const QString early = dir_.filePath("waiting.raw");
    qputenv("ZARVI_AUDIO_SINK", rawSink(early));
    const QString path = file("b.wav");
    prepareFirstOpen([path] { return path; });
    QTest::qWait(600);
    QVERIFY(!QFileInfo::exists(early) || QFileInfo(early).size() == 0); // prerolled only
    const QString fresh = dir_.filePath("waiting-fresh.raw");
    qputenv("ZARVI_AUDIO_SINK", rawSink(fresh));
    QCOMPARE(cmd("open \"" + path + "\" alias dede"), 0);
    QCOMPARE(ask("status dede position"), QStringLiteral("0"));
    QCOMPARE(cmd("play dede"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(ask("status dede mode"), QStringLiteral("stopped"), 15000);
    QVERIFY(unbrokenFromStart(early));
    QCOMPARE(heardMs(early), 3000);
    QVERIFY(!QFileInfo::exists(fresh));
}

QTEST_MAIN(PreparedTest)
#include "test_mci_prepared.moc"
