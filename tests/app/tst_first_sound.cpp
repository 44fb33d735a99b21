// When the start lets the first sound play before the window opens it: only where the window,
// with the settings it reads, is going to play that file at once.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/first_sound.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"

using namespace zarvi;

class TstFirstSound : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString make(const QString& name) {
        const QString path = dir_.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("RIFF") == 4 ? path : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        for (const char* name : {"one/a.wav", "one/b.bmp", "one/c.xyz", "tree/sub/a.wav"})
            QVERIFY(!make(name).isEmpty());
    }
    void cleanup() { mci::dropPreparedOpen(); }

    void playsAtOnceOnlyWhereTheWindowWill_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("a wave") << "one/a.wav"
                                << ""
                                << "" << true;
        QTest::newRow("a folder") << "one"
                                  << ""
                                  << "" << true;
        QTest::newRow("auto play off") << "one/a.wav"
                                       << "AutoPlay"
                                       << "0" << false;
        QTest::newRow("loop on") << "one/a.wav"
                                 << "Loop"
                                 << "1" << false;
        QTest::newRow("waves not listed") << "one/a.wav"
                                          << "Wav"
                                          << "0" << false;
        QTest::newRow("a picture") << "one/b.bmp"
                                   << "Images"
                                   << "1" << false;
        QTest::newRow("an unknown type") << "one/c.xyz"
                                         << ""
                                         << "" << false;
        QTest::newRow("no such file") << "one/none.wav"
                                      << ""
                                      << "" << false;
        QTest::newRow("a folder, auto play off") << "tree"
                                                 << "AutoPlay"
                                                 << "0" << false;
    }
    void playsAtOnceOnlyWhereTheWindowWill() {
        QFETCH(QString, path);
        QFETCH(QString, setting);
        QFETCH(QString, value);
        QFETCH(bool, atOnce);
        QFile::remove(settings::settingsFilePath());
        if (!setting.isEmpty()) settings::write("Options", setting, value);
        QCOMPARE(prepareFirstSound(dir_.filePath(path)), atOnce);
    }

    // The command line's path is absolute by then; anything else is left to the window.
    void otherPathsAreLeftToTheWindow() {
        QFile::remove(settings::settingsFilePath());
        QVERIFY(!prepareFirstSound(QStringLiteral("one/a.wav")));
        QVERIFY(!prepareFirstSound(QStringLiteral("file://") + dir_.filePath("one/a.wav")));
        QVERIFY(!prepareFirstSound(QString()));
    }
};

QTEST_MAIN(TstFirstSound)
#include "tst_first_sound.moc"
