// The recent-folders list in the settings store: moves to the top, the oldest dropping out,
// exact path comparison, and lists with gaps.

#include <QtTest>
#include <cstdio>

#include "catalogue/recentfolders.h"
#include "platform/settings/settings.h"
#include <unistd.h>

using namespace zarvi::catalogue;
namespace settings = zarvi::settings;

class TestRecentFolders : public QObject {
    Q_OBJECT

    static void store(const QStringList& folders) {
        for (int k = 1; k <= 9; ++k)
            settings::write("Recent File List", QString::number(k), folders.value(k - 1));
    }
    static QStringList stored() {
        QStringList folders;
        for (int k = 1; k <= 9; ++k)
            folders << settings::read("Recent File List", QString::number(k));
        return folders;
    }

private Q_SLOTS:
    void captions_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("caption");
        const QString a30(30, u'a'), b31(31, u'b');
        QTest::newRow("short, whole") << "/music/rock"
                                      << "&3 /music/rock";
        QTest::newRow("64 characters, whole")
            << "/" + QString(63, u'x') << "&3 /" + QString(63, u'x');
        QTest::newRow("1,027 characters: the middle goes")
            << a30 + QString(966, u'm') + b31 << "&3 " + a30 + "..." + b31;
        QTest::newRow("& shown, not an access key") << "/rock & roll"
                                                    << "&3 /rock && roll";
        QTest::newRow("& in a long path, after the cut")
            << "/&" + QString(28, u'a') + QString(100, u'm') + "&" + QString(30, u'b')
            << "&3 /&&" + QString(28, u'a') + "...&&" + QString(30, u'b');
        // A character outside the basic plane is never cut in two.
        const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
        QTest::newRow("surrogate pair at the cut")
            << QString(29, u'a') + clef + QString(100, u'm') + clef + QString(30, u'b')
            << "&3 " + QString(29, u'a') + "..." + QString(30, u'b');
    }
    void captions() {
        QFETCH(QString, folder);
        QFETCH(QString, caption);
        QCOMPARE(recentFolderCaption(3, folder), caption);
    }

    void recentFoldersAfter_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("first folder") << QStringList() << "/a" << QStringList({"/a"});
        QTest::newRow("third to the top") << QStringList({"/1", "/2", "/3", "/4"}) << "/3"
                                          << QStringList({"/3", "/1", "/2", "/4"});
        QTest::newRow("already on top")
            << QStringList({"/1", "/2"}) << "/1" << QStringList({"/1", "/2"});
        QTest::newRow("case makes another folder")
            << QStringList({"/Music"}) << "/music" << QStringList({"/music", "/Music"});
        QTest::newRow("nothing browsed yet")
            << QStringList({"/1", "/2"}) << "" << QStringList({"/1", "/2"});
        QTest::newRow("gaps close")
            << QStringList({"/1", "", "/3"}) << "/new" << QStringList({"/new", "/1", "/3"});
        QStringList nine, dropped{"/new"};
        for (int i = 1; i <= 9; ++i)
            nine << QStringLiteral("/%1").arg(i);
        dropped << nine.mid(0, 8);
        QTest::newRow("tenth drops the oldest") << nine << "/new" << dropped;
    }
    void recentFoldersAfter() {
        QFETCH(QStringList, stored);
        QFETCH(QString, current);
        QFETCH(QStringList, after);
        QCOMPARE(zarvi::catalogue::recentFoldersAfter(stored, current), after);
    }

    void recordingWritesTheStore() {
        store({"/1", "/2", "/3"});
        recordRecentFolder("/2");
        QCOMPARE(stored().mid(0, 4), QStringList({"/2", "/1", "/3", ""}));
        QCOMPARE(storedRecentFolders(), QStringList({"/2", "/1", "/3"}));

        store({"/1", "", "/3"}); // a gap: the list as read ends at it
        QCOMPARE(storedRecentFolders(), QStringList({"/1"}));
        recordRecentFolder("/new");
        QCOMPARE(stored().mid(0, 3), QStringList({"/new", "/1", "/3"}));

        recordRecentFolder(QString());
        QCOMPARE(stored().mid(0, 3), QStringList({"/new", "/1", "/3"}));
    }

    // A stored folder holding a NUL would be listed as the part before it: it reads as none.
    void storedFolderWithANulIsNone() {
        store({"/music" + QString(QChar(u'\0')) + "/x", "/2"});
        QCOMPARE(stored().first().size(), 9); // the store kept it as written
        QCOMPARE(recentFolder(1), QString());
        QCOMPARE(recentFolder(2), "/2");
    }

    // Two windows listing folders at the same moment, on a full list so that every record moves
    // all nine entries: the eight new folders and the newest old one must all be there after.
    void twoProcessesRecordingAtOnceLoseNothing() {
        QStringList old;
        for (int k = 1; k <= 9; ++k)
            old << QStringLiteral("/old%1").arg(k);
        for (int round = 0; round < 4; ++round) {
            store(old);
            std::vector<std::unique_ptr<QProcess>> writers;
            for (const char* name : {"A", "B"}) {
                auto p = std::make_unique<QProcess>();
                p->start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--record"), QStringLiteral("/%1").arg(name)});
                QVERIFY(p->waitForStarted());
                writers.push_back(std::move(p));
            }
            for (auto& p : writers) // both wait for this byte, so they start together
                p->write("g");
            for (auto& p : writers)
                QVERIFY(p->waitForBytesWritten(5000));
            for (auto& p : writers) {
                p->closeWriteChannel();
                QVERIFY(p->waitForFinished(20000));
                QCOMPARE(p->exitCode(), 0);
            }
            QStringList kept = storedRecentFolders();
            kept.sort();
            QCOMPARE(kept, QStringList(
                               {"/A0", "/A1", "/A2", "/A3", "/B0", "/B1", "/B2", "/B3", "/old1"}));
        }
    }
};

// test_recentfolders --record PREFIX: after one byte on standard input, records PREFIX0 to
// PREFIX3 as another window would.
int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--record") == 0) {
        QCoreApplication app(argc, argv);
        char go = 0;
        if (::read(STDIN_FILENO, &go, 1) != 1) return 2;
        for (int i = 0; i < 4; ++i)
            recordRecentFolder(QString::fromLocal8Bit(argv[2]) + QString::number(i));
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestRecentFolders test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_recentfolders.moc"
