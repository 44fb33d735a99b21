// Accepted extensions from the type-group settings, icon keys, the image/media split and the
// open-file filters.

#include <QtTest>

#include "catalogue/mediatypes.h"
#include "platform/settings/settings.h"

using namespace zarvi::catalogue;
namespace settings = zarvi::settings;

class TestMediaTypes : public QObject {
    Q_OBJECT

    const QStringList groups{"Wav",    "AIFF",     "MPEG",         "MP3",    "AU",
                             "AVI",    "MOV",      "MIDI",         "Images", "LosslessOgg",
                             "AACWMA", "WebVideo", "MorePictures", "Other",  "OtherTypes"};
    // Today's sound and video endings, on by default after the first twenty.
    const QStringList todays{"flac", "ogg",  "oga", "opus", "spx", "wv",  "ape",
                             "mka",  "m4a",  "m4b", "aac",  "wma", "mkv", "mp4",
                             "m4v",  "webm", "ogv", "wmv",  "flv", "3gp", "ts"};

private Q_SLOTS:
    void init() {
        for (const QString& key : groups)
            settings::remove("Options", key);
    }

    void defaultsGiveTheTwentyExtensionsThenTodaysInOrder() {
        QCOMPARE(GetExtensions(), defaultExtensions());
        QCOMPARE(GetExtensions(), QStringList({"wav",  "aif", "aiff", "aifc", "mp2", "mpa", "mpe",
                                               "mpeg", "mpg", "m1v",  "mp3",  "m3u", "au",  "snd",
                                               "avi",  "mov", "qt",   "mid",  "rmi", "midi"}) +
                                      todays);
    }

    void groupsSwitchOnAndOff() {
        for (const QString& key : groups.mid(0, 12))
            settings::write("Options", key, "0");
        QVERIFY(GetExtensions().isEmpty());

        settings::write("Options", "wav", "True"); // key names match without regard to case
        settings::write("Options", "Images", "-1");
        settings::write("Options", "aacwma", "1");
        settings::write("Options", "MorePictures", "1");
        QCOMPARE(GetExtensions(),
                 QStringList({"wav", "bmp",  "dib", "gif",  "jpg", "jpeg", "ico",
                              "cur", "emf",  "wmf", "m4a",  "m4b", "aac",  "wma",
                              "png", "webp", "tif", "tiff", "tga", "xpm",  "svg"}));
    }

    void otherTypesAreSplitAtEverySpace() {
        settings::write("Options", "Other", "1");
        settings::write("Options", "OtherTypes", "  mod  xm ");
        const QStringList list = GetExtensions();
        QCOMPARE(list.size(), 44);
        QCOMPARE(list.mid(41), QStringList({"mod", "", "xm"}));
    }

    void otherTypesKeepCaseAndDuplicates() {
        settings::write("Options", "Other", "1");
        settings::write("Options", "OtherTypes", "WAV *.x?");
        const QStringList list = GetExtensions();
        QCOMPARE(list.mid(41), QStringList({"WAV", "*.x?"}));
        QCOMPARE(list.count("wav"), 1);
        QVERIFY(openFilters(list).first().pattern.endsWith("*.ts;*.WAV;*.*.x?"));
    }

    // Entries typed before today's groups existed do not list their files twice; once the
    // group is off, the entry counts again.
    void otherTypesRepeatingTodaysGroupsAreLeftOut() {
        settings::write("Options", "Other", "1");
        settings::write("Options", "OtherTypes", "FLAC mod m4a wav");
        QCOMPARE(GetExtensions().mid(41), QStringList({"mod", "wav"}));
        QCOMPARE(GetExtensions().count("flac"), 1);
        settings::write("Options", "LosslessOgg", "0");
        QCOMPARE(GetExtensions().mid(33), QStringList({"FLAC", "mod", "wav"}));
    }

    void otherOffLeavesOtherTypesUnread() {
        settings::write("Options", "OtherTypes", "mod xm");
        QCOMPARE(GetExtensions().size(), 41);
    }

    void splitOtherTypes_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("only spaces") << "   " << QStringList();
        QTest::newRow("one") << "mod" << QStringList({"mod"});
        QTest::newRow("three spaces") << "a   b" << QStringList({"a", "", "", "b"});
        QTest::newRow("tab is no separator") << "a\tb" << QStringList({"a\tb"});
    }
    void splitOtherTypes() {
        QFETCH(QString, value);
        QFETCH(QStringList, entries);
        QCOMPARE(zarvi::catalogue::splitOtherTypes(value), entries);
    }

    void fileIconKey_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::newRow("wav") << "/m/a.wav"
                             << "filewav";
        QTest::newRow("AU upper") << "/m/a.AU"
                                  << "fileau";
        QTest::newRow("au lower") << "/m/a.au"
                                  << "fileau";
        QTest::newRow("snd") << "/m/a.snd"
                             << "fileau";
        QTest::newRow("qt") << "/m/a.qt"
                            << "filemov";
        QTest::newRow("qt without dot") << "/m/aqt"
                                        << "file";
        QTest::newRow("mov") << "/m/a.Mov"
                             << "filemov";
        QTest::newRow("mpeg") << "/m/a.mpeg"
                              << "filempg";
        QTest::newRow("enc") << "/m/a.enc"
                             << "filempg";
        QTest::newRow("mid") << "/m/a.mid"
                             << "filemid";
        QTest::newRow("rmi") << "/m/a.rmi"
                             << "filemid";
        QTest::newRow("avi") << "/m/a.avi"
                             << "fileavi";
        QTest::newRow("aif") << "/m/a.aif"
                             << "fileaif";
        QTest::newRow("aiff") << "/m/a.aiff"
                              << "file";
        QTest::newRow("aifc") << "/m/a.aifc"
                              << "file";
        QTest::newRow("midi") << "/m/a.midi"
                              << "file";
        QTest::newRow("mpa") << "/m/a.mpa"
                             << "file";
        QTest::newRow("jpg") << "/m/a.JPG"
                             << "fileimage";
        QTest::newRow("jpeg") << "/m/a.jpeg"
                              << "file";
        QTest::newRow("ending without dot") << "/m/bau"
                                            << "fileau";
        QTest::newRow("empty") << ""
                               << "file";
        for (const char* e : {"flac", "OGG", "oga", "opus", "spx", "wv", "ape", "mka"})
            QTest::newRow(e) << QStringLiteral("/m/a.%1").arg(e) << "filelossless";
        for (const char* e : {"m4a", "m4b", "aac", "WMA"})
            QTest::newRow(e) << QStringLiteral("/m/a.%1").arg(e) << "fileaac";
        for (const char* e : {"mkv", "MP4", "m4v", "webm", "ogv", "wmv", "flv", "3gp", "ts"})
            QTest::newRow(e) << QStringLiteral("/m/a.%1").arg(e) << "filewebvideo";
        for (const char* e : {"png", "webp", "tif", "TIFF", "tga", "xpm", "svg"})
            QTest::newRow(e) << QStringLiteral("/m/a.%1").arg(e) << "filepicture";
        QTest::newRow("ts without dot") << "/m/parts"
                                        << "file";
    }
    void fileIconKey() {
        QFETCH(QString, path);
        QFETCH(QString, key);
        QCOMPARE(FileIconKey(path), key);
    }

    void isImageFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("image");
        QTest::newRow("JPG") << "/m/a.JPG" << true;
        QTest::newRow("jpeg") << "/m/a.jpeg" << false;
        QTest::newRow("bmp") << "/m/a.bmp" << true;
        QTest::newRow("Wmf") << "/m/a.Wmf" << true;
        QTest::newRow("wav") << "/m/a.wav" << false;
        QTest::newRow("short") << "if" << false;
        for (const char* e : {"png", "WebP", "tif", "tiff", "tga", "xpm", "SVG"})
            QTest::newRow(e) << QStringLiteral("/m/a.%1").arg(e) << true;
        QTest::newRow("aiff is no tiff") << "/m/a.aiff" << false;
        QTest::newRow("png folder") << "/m/x.png/readme" << false;
        QTest::newRow("flac") << "/m/a.flac" << false;
    }
    void isImageFile() {
        QFETCH(QString, path);
        QFETCH(bool, image);
        QCOMPARE(IsImageFile(path), image);
    }

    void openFiltersInOrder() {
        const auto filters = openFilters({"wav", "mp3"});
        QCOMPARE(filters.size(), 15);
        QCOMPARE(filters[0].description, QString("Preferred types"));
        QCOMPARE(filters[0].pattern, QString("*.wav;*.mp3"));
        QCOMPARE(filters[1].pattern,
                 QString("*.wav;*.aif;*.aiff;*.aifc;*.au;*.snd;*.mp*;*.m3u;*.m1v;*.enc;*.avi;"
                         "*.mov;*.qt;*.mid;*.rmi;*.asf;*.asx;*.flac;*.ogg;*.oga;*.opus;*.spx;"
                         "*.wv;*.ape;*.mka;*.m4a;*.m4b;*.aac;*.wma;*.mkv;*.mp4;*.m4v;*.webm;"
                         "*.ogv;*.wmv;*.flv;*.3gp;*.ts"));
        QCOMPARE(filters[2].description, QString("Audio files"));
        QCOMPARE(filters[4].pattern, QString("*.aif;*.aiff;*aifc"));
        QCOMPARE(filters[9].description, QString("Video for Windows (AVI)"));
        QCOMPARE(filters[10].pattern, QString("*.*"));
        // the new groups' filters come after "All files", so stored indices keep their filter
        QCOMPARE(filters[11].description, QString("Lossless and Ogg audio"));
        QCOMPARE(filters[11].pattern, QString("*.flac;*.ogg;*.oga;*.opus;*.spx;*.wv;*.ape;*.mka"));
        QCOMPARE(filters[12].description, QString("AAC and Windows Media"));
        QCOMPARE(filters[12].pattern, QString("*.m4a;*.m4b;*.aac;*.wma"));
        QCOMPARE(filters[13].description, QString("Web and phone video"));
        QCOMPARE(filters[14].description, QString("More pictures"));
        QCOMPARE(filters[14].pattern, QString("*.png;*.webp;*.tif;*.tiff;*.tga;*.xpm;*.svg"));
        QVERIFY(openFilters({}).first().pattern.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMediaTypes)
#include "test_mediatypes.moc"
