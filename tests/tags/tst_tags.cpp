// Tags and cover pictures of the formats people keep, made with ffmpeg at test time and read
// back through TagLib; the art cache; a folder's own cover; files that must not hang or crash
// the reader; the worker thread's answers.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

#include "platform/tags/cover_art.h"
#include "platform/tags/tag_file.h"
#include "platform/tags/tag_worker.h"
#include "tests/support/tagged_media.h"
#include <fcntl.h>
#include <sys/stat.h>

using namespace zarvi;
using namespace zarvi::testing;

class TstTags : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QByteArray png_;

    QString path(const QString& sub) const { return dir_.filePath(sub); }
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        png_ = writeCoverPng(path("pic.png"));
        QVERIFY(!png_.isEmpty());
        QDir().mkpath(path("media"));
        for (const char* name : {"a.mp3", "b.flac", "c.opus", "d.m4a"})
            QVERIFY2(writeTagged(path("media/") + name, Tagging{}, path("pic.png")), name);
        QVERIFY(writeTagged(path("media/plain.mp3"), Tagging{}));
    }

    void everyFormatGivesEveryFieldAndThePicture_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("MP3, ID3v2") << "a.mp3";
        QTest::newRow("FLAC, Vorbis comments") << "b.flac";
        QTest::newRow("Opus") << "c.opus";
        QTest::newRow("M4A") << "d.m4a";
    }
    void everyFormatGivesEveryFieldAndThePicture() {
        QFETCH(QString, file);
        QString error;
        const std::optional<tags::TrackTags> t = tags::readTagFile(path("media/" + file), &error);
        QVERIFY2(t, qPrintable(error));
        const Tagging want;
        QCOMPARE(t->title, want.title);
        QCOMPARE(t->artists, QStringList{want.artist});
        QCOMPARE(t->album, want.album);
        QCOMPARE(t->trackNumber, want.track);
        QCOMPARE(t->year, want.year);
        QCOMPARE(t->genres, QStringList{want.genre});
        QCOMPARE(t->picture, png_);
        QCOMPARE(t->pictureMime, QStringLiteral("image/png"));
    }

    void theEmbeddedPictureIsStoredOnceByItsHash() {
        const QString art = path("art");
        const tags::TrackTags first = tags::readTrackTags(path("media/a.mp3"), art);
        QVERIFY(first.artEmbedded);
        QVERIFY(first.picture.isEmpty()); // the bytes live in the file, not in memory
        QCOMPARE(first.artBytes, qint64(png_.size()));
        QCOMPARE(QFileInfo(first.artPath).dir().path(), art);
        QCOMPARE(contents(first.artPath), png_);
        // The same picture in another file is the same art file, not written again.
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(first.artPath).constData(), &before), 0);
        const tags::TrackTags other = tags::readTrackTags(path("media/b.flac"), art);
        QCOMPARE(other.artPath, first.artPath);
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(first.artPath).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(QDir(art).entryList(QDir::Files).size(), 1);
        // Without a writable cache the tags still come, and the folder's cover stands in.
        QFile::remove(path("media/cover.png"));
        const tags::TrackTags unwritable =
            tags::readTrackTags(path("media/a.mp3"), path("pic.png/art"));
        QCOMPARE(unwritable.title, Tagging{}.title);
        QVERIFY(!unwritable.artEmbedded);
    }

    // The cache keeps the pictures used last within its bounds; a picture found again counts
    // as used; files of other names are left alone.
    void theArtCacheKeepsWhatWasUsedLast() {
        const QString art = path("art-trim");
        const auto picture = [](int i) { return "picture " + QByteArray::number(i); };
        const auto age = [&](const QString& file, int secondsAgo) {
            const timespec t{::time(nullptr) - secondsAgo, 0};
            const timespec times[2] = {t, t};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
        };
        const int old = tags::kArtCacheMaxFiles + 4;
        QStringList names; // names[i] holds picture(i); picture 0 was used longest ago
        for (int i = 0; i < old; ++i) {
            const QString file = tags::storeEmbeddedArt(picture(i), "image/jpeg", art);
            QVERIFY(!file.isEmpty());
            age(file, 10000 - i);
            names << QFileInfo(file).fileName();
        }
        QCOMPARE(QDir(art).entryList(QDir::Files).size(), tags::kArtCacheMaxFiles);
        for (int i = 0; i < 4; ++i)
            QVERIFY(!QFileInfo::exists(art + '/' + names[i]));
        QFile stray(art + "/notes.txt");
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.close();
        age(art + "/notes.txt", 20000);

        // Picture 4 is used again: it is no longer among the oldest.
        QCOMPARE(tags::storeEmbeddedArt(picture(4), "image/jpeg", art), art + '/' + names[4]);
        const QString stored = tags::storeEmbeddedArt(png_, "image/png", art);
        QCOMPARE(contents(stored), png_);
        QStringList left = QDir(art).entryList(QDir::Files);
        QCOMPARE(left.size(), tags::kArtCacheMaxFiles + 1); // the stray file stays beside them
        QVERIFY(left.contains("notes.txt"));
        QVERIFY(left.contains(QFileInfo(stored).fileName()));
        QVERIFY(left.contains(names[4]));
        QVERIFY(!left.contains(names[5]));
        QVERIFY(left.contains(names[6]));

        // The bytes bound: the picture just stored stays even when it alone is over it.
        tags::trimArtCache(art, QFileInfo(stored).fileName(), tags::kArtCacheMaxFiles, 1);
        left = QDir(art).entryList(QDir::Files);
        QCOMPARE(left, QStringList({QFileInfo(stored).fileName(), "notes.txt"}));
    }

    void aFolderCoverStandsInWhenNothingIsEmbedded() {
        const QString folder = path("covers");
        QDir().mkpath(folder + "/cover.jpg"); // a folder of that name is no picture
        QFile::copy(path("pic.png"), folder + "/Front.PNG");
        QFile::copy(path("pic.png"), folder + "/Folder.jpg");
        QFile::copy(path("pic.png"), folder + "/covers.jpg");
        QVERIFY(writeTagged(folder + "/song.mp3", Tagging{}));
        QCOMPARE(tags::folderCover(folder), folder + "/Folder.jpg");
        const tags::TrackTags t = tags::readTrackTags(folder + "/song.mp3", path("art2"));
        QCOMPARE(t.artPath, folder + "/Folder.jpg");
        QVERIFY(!t.artEmbedded);
        QFile::copy(path("pic.png"), folder + "/COVER.webp");
        QCOMPARE(tags::folderCover(folder), folder + "/COVER.webp");
        QCOMPARE(tags::folderCover(path("nowhere")), QString());
        // An embedded picture wins over the folder's.
        QFile::copy(path("media/a.mp3"), folder + "/embedded.mp3");
        QVERIFY(tags::readTrackTags(folder + "/embedded.mp3", path("art2")).artEmbedded);
    }

    void filesThatAreNotTaggedMediaNeitherHangNorCrash() {
        const QString odd = path("odd");
        QDir().mkpath(odd);
        // Damaged: the start of a tagged file, a file of noise, an empty one.
        const QByteArray mp3 = contents(path("media/a.mp3"));
        for (int cut : {10, 100, 1000, int(mp3.size()) - 100}) {
            QFile f(odd + QStringLiteral("/cut%1.mp3").arg(cut));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(mp3.left(cut));
        }
        QByteArray noise(5000, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919) ^ (i >> 3));
        for (const char* name : {"noise.flac", "noise.m4a", "noise.opus", "noise.mp3"}) {
            QFile f(odd + '/' + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(noise);
        }
        QFile(odd + "/empty.mp3").open(QIODevice::WriteOnly);
        for (const QString& name : QDir(odd).entryList(QDir::Files))
            tags::readTagFile(odd + '/' + name); // whatever it makes of them, it returns
        QVERIFY(!tags::readTagFile(odd + "/empty.mp3"));
        // A pipe would block whoever opens it: it is never opened.
        QCOMPARE(::mkfifo(QFile::encodeName(odd + "/pipe.mp3").constData(), 0600), 0);
        QVERIFY(!tags::readTagFile(odd + "/pipe.mp3"));
        QVERIFY(!tags::readTagFile(odd + "/missing.mp3"));
        QVERIFY(!tags::readTagFile(odd)); // a folder
        // An untagged but sound file: no fields.
        const std::optional<tags::TrackTags> plain = tags::readTagFile(path("media/plain.mp3"));
        QVERIFY(plain && plain->picture.isEmpty());
    }

    void theWorkerAnswersTheNewestRequestOnItsOwnThread() {
        tags::TagWorker worker(nullptr, path("art3"));
        QSignalSpy read(&worker, &tags::TagWorker::tagsRead);
        QVERIFY(!worker.tagsOf(path("media/d.m4a")));
        worker.request(path("media/d.m4a"));
        QTRY_COMPARE(read.size(), 1);
        QCOMPARE(read[0][0].toString(), path("media/d.m4a"));
        const auto t = read[0][1].value<tags::TrackTags>();
        QCOMPARE(t.album, Tagging{}.album);
        QCOMPARE(contents(t.artPath), png_);
        QVERIFY(worker.tagsOf(path("media/d.m4a")));
        // Asked for again and waited for, the answer is there before any event is handled.
        worker.request(path("media/c.opus"));
        const std::optional<tags::TrackTags> opus = worker.tagsOf(path("media/c.opus"), 10000);
        QVERIFY(opus);
        QCOMPARE(opus->genres, QStringList{Tagging{}.genre});
        QVERIFY(!worker.tagsOf(path("media/d.m4a"))); // an older file's tags are not kept
        QTRY_COMPARE(read.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TstTags)
#include "tst_tags.moc"
