// The recent-folders list in the settings store: moves to the top, the oldest dropping out,
// exact path comparison, and lists with gaps.

#include <QtTest>

#include "catalogue/recentfolders.h"
#include "platform/settings/settings.h"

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
};

QTEST_GUILESS_MAIN(TestRecentFolders)
#include "test_recentfolders.moc"
