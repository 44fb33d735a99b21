// Listing a folder: matching, sorting, recursion through links and unreadable folders, and the
// helpers of the folder box.

#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "catalogue/extensionmatcher.h"
#include "catalogue/folderpath.h"
#include "catalogue/folderscan.h"
#include "catalogue/mediatypes.h"
#include "platform/shell/local_name.h"
#include "tree.h"
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zarvi::catalogue;

namespace {

const QStringList kDefaults = defaultExtensions();

// What one platform search per folder and extension would give, sorted without regard to case.
QStringList referenceListing(const QString& root, const QStringList& extensions, bool recursive) {
    QStringList folders{root};
    if (recursive) {
        QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            folders << it.next();
    }
    QStringList files;
    for (const QString& folder : folders)
        for (const QString& extension : extensions) {
            const QRegularExpression pattern(
                QRegularExpression::wildcardToRegularExpression("*." + extension),
                QRegularExpression::CaseInsensitiveOption);
            const auto entries =
                QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
            for (const QFileInfo& info : entries)
                if (pattern.match(info.fileName()).hasMatch())
                    files << folder + u'/' + info.fileName();
        }
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const int c = a.toCaseFolded().compare(b.toCaseFolded());
        return c != 0 ? c < 0 : a < b;
    });
    return files;
}

} // namespace

class TestFolderScan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsMatchingFilesSorted() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"c.mid", "a.wav", "b.mp3", "notes.txt", "wav", ".hidden.WAV"});
        QCOMPARE(below(dir.path(), scanFolder(dir.path(), kDefaults, false)),
                 QStringList({".hidden.WAV", "a.wav", "b.mp3", "c.mid"}));
    }

    void sortMixesSubFoldersByPathWithoutRegardToCase() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"c.wav", "b.wav", "a/z.wav", "B/y.WAV", "A.Wav", "a-b.wav"});
        const QStringList expected{"a-b.wav", "A.Wav", "a/z.wav", "b.wav", "B/y.WAV", "c.wav"};
        QCOMPARE(below(dir.path(), scanFolder(dir.path(), {"wav"}, true)), expected);
        QCOMPARE(below(dir.path(), scanFolder(dir.path(), {"wav"}, false)),
                 QStringList({"a-b.wav", "A.Wav", "b.wav", "c.wav"}));
    }

    void folderNamedLikeAMediaFileIsNoFile() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"x.wav/inside.wav", "y.wav"});
        QVERIFY(QFile::link(dir.path() + "/x.wav", dir.path() + "/link.wav"));
        QCOMPARE(below(dir.path(), scanFolder(dir.path(), {"wav"}, false)), QStringList({"y.wav"}));
        QCOMPARE(below(dir.path(), scanFolder(dir.path(), {"wav"}, true)),
                 QStringList({"x.wav/inside.wav", "y.wav"}));
    }

    void wildcardsAndRepeatedEntries() {
        QTemporaryDir dir;
        makeTree(dir.path(),
                 {"a.wav", "b.mid", "c.MOD", "d.mp3", "e.midi", "f.tar.gz", "g.", "h", "i.m1d"});
        const QStringList extensions{"wav", "WAV", "m?d", "mp*", "tar.gz", "gz", ""};
        QCOMPARE(below(dir.path(), scanFolder(dir.path(), extensions, false)),
                 QStringList({"a.wav", "a.wav", "b.mid", "c.MOD", "d.mp3", "f.tar.gz", "f.tar.gz",
                              "g.", "i.m1d"}));
    }

    void emptyFolderAndMissingFolderGiveNothing() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"sub/", "readme.txt"});
        ScanStats stats;
        QVERIFY(scanFolder(dir.path(), kDefaults, true, {}, &stats).isEmpty());
        QCOMPARE(stats.folders, 2);
        QVERIFY(scanFolder(dir.path() + "/missing", kDefaults, true).isEmpty());
        QVERIFY(scanFolder(dir.path(), {}, true).isEmpty());
    }

    void trailingSlashAndRootPaths() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"one.au"});
        QCOMPARE(scanFolder(dir.path() + "//", kDefaults, false).toStringList(),
                 QStringList({dir.path() + "/one.au"}));
        // The root's own slash is not doubled.
        for (const QString& path : scanFolder("/", {"*"}, false))
            QVERIFY2(path.startsWith('/') && !path.startsWith("//"), qPrintable(path));
    }

    // A name may hold any byte but "/" and NUL. The listing keeps the bytes, sorts by the
    // folded names (a byte that is not UTF-8 folds as U+FFFD), ties in byte order, and finds
    // each path again by its decoded form.
    void namesWithAnyByteKeepTheirBytes() {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        const QByteArray odd = root + "/d\xefr";
        QVERIFY(::mkdir(odd.constData(), 0755) == 0);
        const QList<QByteArray> names{"caf\xe9.wav",     "caf\xc3\xa9.wav", "CAF\xe9.wav",
                                      "line\nbreak.wav", "tab\there.wav",   "back\\slash.wav",
                                      "\x7f\x01.wav",    "\xff\xfe.WAV",    "x?.wav",
                                      "q\"'*.wav",       " lead.wav",       "d\xefr.wav"};
        QList<QByteArray> expected;
        for (const QByteArray& folder : {root, odd})
            for (const QByteArray& name : names) {
                expected << folder + '/' + name;
                const int fd = ::open(expected.last().constData(), O_WRONLY | O_CREAT, 0644);
                QVERIFY(fd >= 0);
                ::close(fd);
            }
        const auto folded = [](const QByteArray& path) {
            return QString::fromUtf8(path).toCaseFolded().toUtf8();
        };
        std::sort(expected.begin(), expected.end(), [&](const QByteArray& a, const QByteArray& b) {
            return folded(a) != folded(b) ? folded(a) < folded(b) : a < b;
        });

        const PathList files = scanFolder(dir.path(), {"wav"}, true);
        QList<QByteArray> listed;
        for (qsizetype i = 0; i < files.size(); ++i) {
            listed << files.bytesAt(i).toByteArray();
            QCOMPARE(zarvi::shell::encodeLocalName(files.at(i)), listed.last());
            QCOMPARE(files.indexOf(files.at(i)), i);
        }
        QCOMPARE(listed, expected);
    }

    void linkLoopsAndLinksIntoTheTreeAreWalkedOnce() {
        QTemporaryDir dir, outside;
        const QString root = dir.path();
        makeTree(root, {"a.wav", "sub/b.wav", "sub/deeper/c.wav"});
        makeTree(outside.path(), {"far.wav"});
        QVERIFY(QFile::link(root, root + "/sub/deeper/up"));      // loop to the top
        QVERIFY(QFile::link(root + "/sub", root + "/0alias"));    // a folder already in the tree
        QVERIFY(QFile::link(outside.path(), root + "/out"));      // a new folder outside it
        QVERIFY(QFile::link(outside.path(), root + "/sub/out2")); // the same one again
        QVERIFY(QFile::link(root + "/a.wav", root + "/sub/a-link.wav"));
        ScanStats stats;
        const QStringList files = below(root, scanFolder(root, {"wav"}, true, {}, &stats));
        QCOMPARE(files.size(), 5);
        QCOMPARE(files.mid(0, 2), QStringList({"a.wav", "out/far.wav"}));
        QVERIFY(files.contains("sub/b.wav") && files.contains("sub/deeper/c.wav"));
        QVERIFY(files.contains("sub/a-link.wav"));
        QCOMPARE(stats.folders, 4);
    }

    void unreadableFolderIsSkipped() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"a.wav", "locked/secret.wav", "open/b.wav"});
        QVERIFY(chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY(chmod(QFile::encodeName(dir.path() + "/locked").constData(), 0) == 0);
        // As root, permission bits do not stop reading; a non-root file-system identity does.
        const bool root = geteuid() == 0;
        if (root) setfsuid(65534);
        ScanStats stats;
        const QStringList files = scanFolder(dir.path(), {"wav"}, true, {}, &stats).toStringList();
        if (root) setfsuid(0);
        chmod(QFile::encodeName(dir.path() + "/locked").constData(), 0700);
        QCOMPARE(below(dir.path(), files), QStringList({"a.wav", "open/b.wav"}));
        QCOMPARE(stats.unreadable, 1);
    }

    void specialFilesAreSkipped() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"a.wav"});
        QVERIFY(mkfifo(QFile::encodeName(dir.path() + "/pipe.wav").constData(), 0600) == 0);
        QCOMPARE(below(dir.path(), scanFolder(dir.path(), {"wav"}, false)), QStringList({"a.wav"}));
    }

    void progressReportsTheGrowingCount() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"a.wav", "s1/b.wav", "s1/c.wav", "s2/"});
        QList<qsizetype> counts;
        scanFolder(dir.path(), {"wav"}, true, [&](qsizetype n) { counts << n; });
        QVERIFY(!counts.isEmpty());
        QCOMPARE(counts.last(), 3);
        QVERIFY(std::is_sorted(counts.begin(), counts.end()));
    }

    void cancelEndsTheScanWithWhatWasRead() {
        QTemporaryDir dir;
        QStringList entries;
        for (int i = 0; i < 200; ++i)
            entries << QStringLiteral("d%1/e/f%1.wav").arg(i);
        makeTree(dir.path(), entries + QStringList{"top.wav"});
        ScanCancel cancel{true};
        ScanStats stats;
        QVERIFY(scanFolder(dir.path(), {"wav"}, true, {}, &stats, &cancel).isEmpty());
        QVERIFY(stats.cancelled);

        cancel = false;
        const QStringList all = scanFolder(dir.path(), {"wav"}, true).toStringList();
        const QStringList part =
            scanFolder(
                dir.path(), {"wav"}, true, [&](qsizetype) { cancel = true; }, &stats, &cancel)
                .toStringList();
        if (stats.cancelled) {
            QVERIFY(part.size() < all.size());
            for (const QString& path : part)
                QVERIFY(all.contains(path));
        } else {
            QCOMPARE(part, all); // the whole tree was read before the first look
        }
    }

    // One read per folder must give what one search per extension gives, sorted as the whole
    // paths would be; "Deep" beside "deep" makes the files of two folders interleave.
    void agreesWithASearchPerExtension_data() {
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("distinct folders") << QStringList({"", "Deep/", "Deep/er/", "ärger.wav/"});
        QTest::newRow("folders alike but for case")
            << QStringList({"", "Deep/", "deep/", "Deep/er/", "ärger.wav/", "ÄRGER.wav/"});
    }
    void agreesWithASearchPerExtension() {
        QFETCH(QStringList, folders);
        QTemporaryDir dir;
        QStringList entries;
        const QStringList names{"Song", "song", "ÄRGER", "ärger", "x y", "Über", "a.b", "-"};
        const QStringList endings{".wav", ".WAV", ".Mp3",  ".mid",    ".midi",    ".txt",
                                  ".mod", ".qt",  ".aiff", ".tar.gz", ".mp3.bak", ""};
        int n = 0;
        for (const QString& folder : folders)
            for (const QString& name : names)
                entries << folder + name + endings.at(n++ % endings.size());
        makeTree(dir.path(), entries);
        for (const QStringList& extensions :
             {kDefaults, kDefaults + QStringList{"WAV", "m?d", "tar.gz", "*.bak", "ÄRGER"}})
            for (bool recursive : {false, true})
                QCOMPARE(scanFolder(dir.path(), extensions, recursive).toStringList(),
                         referenceListing(dir.path(), extensions, recursive));
    }

    void folderBoxHelpers() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"CDS/", "music/x.wav", "Nested/inner/y.wav", "zeta/", "Alpha/",
                              "plain.wav", "named.wav/"});
        QCOMPARE(below(dir.path(), subFolders(dir.path())),
                 QStringList({"Alpha", "CDS", "music", "named.wav", "Nested", "zeta"}));
        QVERIFY(holdsMatch(dir.path() + "/music", {"mid", "wav"}));
        QVERIFY(!holdsMatch(dir.path() + "/Nested", {"wav"}));
        QVERIFY(holdsMatch(dir.path(), {"wav"}));
        QVERIFY(!holdsMatch(dir.path() + "/music", {}));
        QVERIFY(!holdsMatch(dir.path() + "/missing", {"wav"}));
    }

    void folderPaths_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("trimmed");
        QTest::addColumn<QString>("parent");
        QTest::newRow("root") << "/"
                              << "/"
                              << "";
        QTest::newRow("root twice") << "//"
                                    << "/"
                                    << "";
        QTest::newRow("top") << "/music"
                             << "/music"
                             << "/";
        QTest::newRow("trailing") << "/music/rock/"
                                  << "/music/rock"
                                  << "/music";
        QTest::newRow("relative") << "music"
                                  << "music"
                                  << "";
    }
    void folderPaths() {
        QFETCH(QString, folder);
        QFETCH(QString, trimmed);
        QFETCH(QString, parent);
        QCOMPARE(withoutTrailingSlash(folder), trimmed);
        QCOMPARE(parentFolder(folder), parent);
        QCOMPARE(childPath(trimmed, "x"), trimmed == "/" ? "/x" : trimmed + "/x");
        QCOMPARE(pathBelow(trimmed, childPath(trimmed, "R/x.wav")), QString("R/x.wav"));
    }

    void globMatch_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("match");
        QTest::newRow("star") << "*.wav"
                              << "a.wav" << true;
        QTest::newRow("star empty") << "*.wav"
                                    << ".wav" << true;
        QTest::newRow("suffix only") << "*.wav"
                                     << "a.wavx" << false;
        QTest::newRow("question") << "*.m?d"
                                  << "a.mid" << true;
        QTest::newRow("question multibyte") << "*.m?d"
                                            << "a.mäd" << true;
        QTest::newRow("question needs one") << "*.m?d"
                                            << "a.md" << false;
        QTest::newRow("backtrack") << "*.a*b"
                                   << "x.a.c.ab" << true;
        QTest::newRow("bracket literal") << "*.[ab]"
                                         << "x.a" << false;
    }
    void globMatch() {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, match);
        const QByteArray p = pattern.toUtf8(), t = text.toUtf8();
        QCOMPARE(zarvi::catalogue::globMatch(p.toStdString(), t.toStdString()), match);
    }
};

QTEST_GUILESS_MAIN(TestFolderScan)
#include "test_folderscan.moc"
