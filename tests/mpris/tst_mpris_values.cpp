// What the MPRIS interfaces carry: which URIs open, where seeks land, the loop names, the
// metadata of a file and the MIME types of the accepted extensions.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/mpris/mpris_values.h"
#include "platform/shell/local_name.h"
#include <fcntl.h>
#include <gio/gio.h>
#include <unistd.h>

using namespace zarvi::mpris;

namespace {
Track track(const QString& path, bool image, qint64 lengthMs) {
    Track t;
    t.path = path;
    t.image = image;
    t.lengthMs = lengthMs;
    return t;
}

GFile* localFile(GVfs*, const char*, gpointer) {
    return g_file_new_for_path("/");
}
} // namespace

class TstMprisValues : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QDir().mkpath(dir_.filePath("my music"));
        QFile f(dir_.filePath("my music/a b.wav"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A Latin-1 name: its byte 0xE9 is no UTF-8.
        const QByteArray latin1 = QFile::encodeName(dir_.path()) + "/caf\xe9.wav";
        QVERIFY(::close(::open(latin1.constData(), O_CREAT | O_WRONLY, 0600)) == 0);
    }

    void onlyExistingLocalPathsOpen_data() {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("path"); // empty: refused
        const QString file = dir_.filePath("my music/a b.wav");
        const QString folder = dir_.filePath("my music");
        const QString encoded = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
        QTest::newRow("file") << encoded << file;
        QTest::newRow("folder") << QUrl::fromLocalFile(folder).toString() << folder;
        QTest::newRow("localhost")
            << "file://localhost" + QString::fromLatin1(QUrl::toPercentEncoding(file, "/")) << file;
        const QString latin1 =
            zarvi::shell::decodeLocalName(QFile::encodeName(dir_.path()) + "/caf\xe9.wav");
        QTest::newRow("Latin-1 name")
            << "file://" + QString::fromLatin1(QUrl::toPercentEncoding(dir_.path(), "/")) +
                   "/caf%E9.wav"
            << latin1;
        QTest::newRow("missing") << QUrl::fromLocalFile(dir_.filePath("gone.wav")).toString()
                                 << QString();
        QTest::newRow("other host")
            << "file://elsewhere" + QString::fromLatin1(QUrl::toPercentEncoding(file, "/"))
            << QString();
        QTest::newRow("web") << "https://example.org/a.wav" << QString();
        QTest::newRow("relative") << "file:a.wav" << QString();
        QTest::newRow("bare path") << file << QString();
        QTest::newRow("query") << encoded + "?x=1" << QString();
        QTest::newRow("empty") << QString() << QString();
        // The folder exists; the system would see only the part before the NUL.
        QTest::newRow("NUL escaped")
            << QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded) + "%00/a%20b.wav"
            << QString();
    }
    void onlyExistingLocalPathsOpen() {
        QFETCH(QString, uri);
        QFETCH(QString, path);
        QCOMPARE(openablePath(uri).value_or(QString()), path);
    }

    // OpenUri: local files by their path, network locations by their URI for the window to
    // mount, and a reason for the rest. GIO sees local files only (GIO_USE_VFS=local), with
    // one test scheme standing for a backend's.
    void openTargets_data() {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("target");  // empty: refused
        QTest::addColumn<QString>("refusal"); // a part of the reason
        const QString file = dir_.filePath("my music/a b.wav");
        QTest::newRow("local file") << QUrl::fromLocalFile(file).toString() << file << QString();
        QTest::newRow("location, as given") << "zarvitest://nas/My%20Music/"
                                            << "zarvitest://nas/My%20Music/" << QString();
        QTest::newRow("missing local file")
            << QUrl::fromLocalFile(dir_.filePath("gone.wav")).toString() << QString()
            << "Only existing local files";
        QTest::newRow("no backend") << "smb://nas/music" << QString()
                                    << "No installed GVfs backend serves smb:// locations.";
        QTest::newRow("web address") << "https://example.org/a.wav" << QString() << "Web addresses";
        QTest::newRow("NUL escaped in a location")
            << "zarvitest://nas/music%00/a.wav" << QString() << "NUL";
        QTest::newRow("NUL in a location")
            << QStringLiteral("zarvitest://nas/music") + QChar(u'\0') << QString() << "NUL";
    }
    void openTargets() {
        QFETCH(QString, uri);
        QFETCH(QString, target);
        QFETCH(QString, refusal);
        QVERIFY(g_vfs_register_uri_scheme(g_vfs_get_default(), "zarvitest", localFile, nullptr,
                                          nullptr, nullptr, nullptr, nullptr));
        const OpenTarget open = openTarget(uri);
        g_vfs_unregister_uri_scheme(g_vfs_get_default(), "zarvitest");
        QCOMPARE(open.target, target);
        QVERIFY2(target.isEmpty() ? open.refusal.contains(refusal) : open.refusal.isEmpty(),
                 qPrintable(open.refusal));
    }

    void seekSteps_data() {
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<qint64>("offsetUs");
        QTest::addColumn<bool>("nextFile");
        QTest::addColumn<qint64>("toMs");
        QTest::newRow("forward") << 1000LL << 500000LL << false << 1500LL;
        QTest::newRow("back") << 1000LL << -400000LL << false << 600LL;
        QTest::newRow("back past the start") << 1000LL << -5000000LL << false << 0LL;
        QTest::newRow("to the very end") << 1000LL << 2000000LL << false << 3000LL;
        QTest::newRow("past the end") << 1000LL << 2001000LL << true << 0LL;
        QTest::newRow("huge") << 1000LL << std::numeric_limits<qint64>::max() << true << 0LL;
    }
    void seekSteps() {
        QFETCH(qint64, positionMs);
        QFETCH(qint64, offsetUs);
        QFETCH(bool, nextFile);
        QFETCH(qint64, toMs);
        const SeekStep step = seekBy(positionMs, offsetUs, 3000);
        QCOMPARE(step.nextFile, nextFile);
        if (!nextFile) QCOMPARE(step.toMs, toMs);
    }

    void positionsOutsideTheFileAreIgnored() {
        QCOMPARE(positionWithin(1500000, 3000), std::optional<qint64>(1500));
        QCOMPARE(positionWithin(3000000, 3000), std::optional<qint64>(3000));
        QCOMPARE(positionWithin(3001000, 3000), std::nullopt);
        QCOMPARE(positionWithin(-1, 3000), std::nullopt);
    }

    void loopNames() {
        QCOMPARE(loopStatusName(true), QStringLiteral("Track"));
        QCOMPARE(loopStatusName(false), QStringLiteral("None"));
        QCOMPARE(loopFromName("Track"), std::optional<bool>(true));
        QCOMPARE(loopFromName("None"), std::optional<bool>(false));
        QCOMPARE(loopFromName("Playlist"), std::nullopt);
        QCOMPARE(loopFromName("track"), std::nullopt);
    }

    void metadataOfEachKindOfFile() {
        const QVariantMap none = metadata(Track{}, 0);
        QCOMPARE(none.keys(), QStringList{"mpris:trackid"});
        QCOMPARE(none.value("mpris:trackid").value<QDBusObjectPath>().path(),
                 QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));

        const QVariantMap wave = metadata(track("/music/my song #1.wav", false, 1500), 7);
        QCOMPARE(wave.value("mpris:length").toLongLong(), 1500000LL);
        QCOMPARE(wave.value("xesam:url").toString(),
                 QStringLiteral("file:///music/my%20song%20%231.wav"));
        QCOMPARE(wave.value("xesam:title").toString(), QStringLiteral("my song #1.wav"));
        QVERIFY(!wave.contains("mpris:artUrl"));
        QCOMPARE(wave.value("mpris:trackid").value<QDBusObjectPath>(), trackPath(7));
        QVERIFY(trackPath(7) != trackPath(8));
        // Compared, as the service does to announce only what changed.
        QCOMPARE(metadata(track("/music/my song #1.wav", false, 1500), 7), wave);
        QVERIFY(metadata(track("/music/my song #1.wav", false, 1500), 8) != wave);

        const QString latin1 = zarvi::shell::decodeLocalName("/music/caf\xe9.wav");
        const QVariantMap kept = metadata(track(latin1, false, 0), 3);
        QCOMPARE(kept.value("xesam:url").toString(), QStringLiteral("file:///music/caf%E9.wav"));
        QCOMPARE(kept.value("xesam:title").toString(), QStringLiteral("caf\u00e9.wav"));
        QVERIFY(!kept.contains("mpris:length"));

        const QVariantMap image = metadata(track("/pics/a.bmp", true, 0), 2);
        QCOMPARE(image.value("mpris:artUrl").toString(), QStringLiteral("file:///pics/a.bmp"));
        QVERIFY(!image.contains("mpris:length"));
    }

    void metadataCarriesTheTags() {
        Track t = track("/music/b.flac", false, 2000);
        t.title = "Blue in Green";
        t.artists = QStringList{"Miles Davis", "Bill Evans"};
        t.album = "Kind of Blue";
        t.trackNumber = 3;
        t.year = 1959;
        t.genres = QStringList{"Jazz"};
        t.artPath = zarvi::shell::decodeLocalName("/cache/art/caf\xe9 1.png");
        const QVariantMap m = metadata(t, 4);
        QCOMPARE(m.value("xesam:title").toString(), t.title); // the tag's, not the file's name
        // Lists of strings, and an integer, as D-Bus clients expect them.
        QCOMPARE(m.value("xesam:artist").typeId(), QMetaType::QStringList);
        QCOMPARE(m.value("xesam:artist").toStringList(), t.artists);
        QCOMPARE(m.value("xesam:genre").toStringList(), t.genres);
        QCOMPARE(m.value("xesam:album").toString(), t.album);
        QCOMPARE(m.value("xesam:trackNumber").typeId(), QMetaType::Int);
        QCOMPARE(m.value("xesam:trackNumber").toInt(), 3);
        QCOMPARE(m.value("xesam:contentCreated").toString(), QStringLiteral("1959-01-01T00:00:00"));
        QCOMPARE(m.value("mpris:artUrl").toString(),
                 QStringLiteral("file:///cache/art/caf%E9%201.png"));

        // Fields the tags do not give are left out, and a picture is its own art.
        Track bare = track("/music/c.mp3", false, 0);
        bare.album = "Kind of Blue";
        const QVariantMap b = metadata(bare, 5);
        QCOMPARE(b.value("xesam:title").toString(), QStringLiteral("c.mp3"));
        for (const char* key : {"xesam:artist", "xesam:genre", "xesam:trackNumber",
                                "xesam:contentCreated", "mpris:artUrl"})
            QVERIFY2(!b.contains(key), key);
        Track picture = track("/pics/a.bmp", true, 0);
        picture.artPath = "/pics/cover.jpg";
        QCOMPARE(metadata(picture, 6).value("mpris:artUrl").toString(),
                 QStringLiteral("file:///pics/a.bmp"));
    }

    void mimeTypesOfTheAcceptedExtensions() {
        const QStringList types = mimeTypesOf({"wav", "mid", "WAV", "bmp"});
        QVERIFY2(types.contains("audio/x-wav") && types.contains("audio/midi") &&
                     types.contains("image/bmp"),
                 qPrintable(types.join(' ')));
        QCOMPARE(types.count("audio/x-wav"), 1);
        QStringList sorted = types;
        sorted.sort();
        QCOMPARE(types, sorted);
        QVERIFY(mimeTypesOf({}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstMprisValues)
#include "tst_mpris_values.moc"
