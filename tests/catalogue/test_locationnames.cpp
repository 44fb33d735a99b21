// The names a network location's folders go by: the URI as given at its folder, the names below
// it escaped as GIO spells them, fewer names above it within its mount, and the local path
// outside the mount.
#include <QtTest>

#include "catalogue/locationnames.h"
#include "platform/shell/local_name.h"

using namespace zarvi::catalogue;

class TestLocationNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void names_data() {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("at");    // the location's local folder
        QTest::addColumn<QString>("mount"); // its mount's
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        const QString share = "/run/gvfs/smb-share:server=nas,share=music";
        const QString rock = share + "/rock";
        const QString host = "/run/gvfs/sftp:host=h";
        QTest::newRow("its folder, as given")
            << "smb://nas/music/rock/" << rock << share << rock + "/"
            << "smb://nas/music/rock/";
        QTest::newRow("below, given with a slash")
            << "smb://nas/music/rock/" << rock << share << rock + "/live/"
            << "smb://nas/music/rock/live";
        QTest::newRow("above, in the share")
            << "smb://nas/music/rock" << rock << share << share << "smb://nas/music";
        QTest::newRow("a sibling in the share")
            << "smb://nas/music/rock" << rock << share << share + "/jazz/old"
            << "smb://nas/music/jazz/old";
        QTest::newRow("the host's root")
            << "sftp://me@h:22/home/me" << host + "/home/me" << host << host << "sftp://me@h:22/";
        QTest::newRow("below the host's root") << "sftp://h/" << host << host << host + "/srv"
                                               << "sftp://h/srv";
        QTest::newRow("outside the mount") << "smb://nas/music" << share << share << "/run/gvfs"
                                           << "/run/gvfs";
        QTest::newRow("a neighbour whose name starts alike")
            << "smb://nas/music" << share << share << share + "2/x" << share + "2/x";
        QTest::newRow("no mount known: its folder and below")
            << "zarvitest://share/music"
            << "/srv/music" << QString() << "/srv/music/a b"
            << "zarvitest://share/music/a%20b";
        QTest::newRow("no mount known: above is outside") << "zarvitest://share/music"
                                                          << "/srv/music" << QString() << "/srv"
                                                          << "/srv";
        QTest::newRow("a mount that does not hold it is none") << "zarvitest://share/music"
                                                               << "/srv/music"
                                                               << "/elsewhere"
                                                               << "/srv"
                                                               << "/srv";
        QTest::newRow("names escaped, UTF-8 kept")
            << "smb://nas/music" << share << share << share + "/50% #1?/música/𝄞"
            << "smb://nas/music/50%25%20%231%3F/música/𝄞";
        QTest::newRow("a byte that is not UTF-8")
            << "smb://nas/music" << share << share
            << share + "/" + zarvi::shell::decodeLocalName(QByteArrayView("caf\xe9"))
            << "smb://nas/music/caf%E9";
        QTest::newRow("the location a file: its folder")
            << "smb://nas/music/a.wav" << share + "/a.wav" << share << share << "smb://nas/music";
        QTest::newRow("more levels up than the URI has names")
            << "smb://nas" << share + "/a" << share << share << share;
    }
    void names() {
        QFETCH(QString, uri);
        QFETCH(QString, at);
        QFETCH(QString, mount);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QCOMPARE(locationName({uri, at, mount}, folder), name);
    }
};

QTEST_GUILESS_MAIN(TestLocationNames)
#include "test_locationnames.moc"
