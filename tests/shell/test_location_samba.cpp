// Network locations on a real server: Samba on the loopback address with a guest share and a
// password share, GVfs's daemon and its FUSE bridge on the test's own session bus
// (samba_server.h). Locations are mounted through our mount operation: the guest share with
// the name the server asks for, the password share after a cancel and a refused password; a
// server that takes the connection and never answers is given up at the deadline, which does
// not count the time the user takes to answer. Skipped when Samba, GVfs or FUSE is missing.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "platform/shell/location.h"
#include "tests/shell/samba_server.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zarvi::shell;
using zarvi::testing::GvfsSession;
using zarvi::testing::kSambaPassword;
using zarvi::testing::kSambaUser;
using zarvi::testing::SambaServer;

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Mounts and waits for the answer (at most 20 s).
std::optional<MountOutcome> mount(const QString& uri, MountAskers askers, int timeoutMs) {
    std::optional<MountOutcome> outcome;
    QObject context;
    mountLocation(uri, std::move(askers), timeoutMs, &context,
                  [&outcome](const MountOutcome& o) { outcome = o; });
    QElapsedTimer waited;
    waited.start();
    while (!outcome && waited.elapsed() < 20000)
        QTest::qWait(20);
    return outcome;
}

} // namespace

class TestLocationSamba : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    GvfsSession gvfs_;
    SambaServer server_;

private Q_SLOTS:
    void initTestCase() {
        if (const QString missing =
                (SambaServer::missing() + u' ' + GvfsSession::missing()).trimmed();
            !missing.isEmpty())
            QSKIP(qPrintable(missing));
        QVERIFY(dir_.isValid());
        QString failed = server_.start(dir_.path());
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        failed = gvfs_.start(dir_.path());
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY(writeFile(server_.shareFolder("music") + "/a.wav", "RIFF"));
        QVERIFY(writeFile(server_.shareFolder("private") + "/p.wav", "RIFF"));
    }

    void cleanupTestCase() {
        gvfs_.stop();
        server_.stop();
    }

    void silentServerGivesUpInTime() {
        // A port that takes connections and never answers: the attempt ends at its deadline.
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        QVERIFY(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(s, 8) == 0 &&
                ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) == 0);
        const std::optional<MountOutcome> outcome =
            mount(QStringLiteral("smb://127.0.0.1:%1/x").arg(ntohs(a.sin_port)), {}, 2000);
        ::close(s);
        QVERIFY(outcome);
        QVERIFY(!outcome->cancelled);
        QCOMPARE(outcome->error, QStringLiteral("No answer within 2 seconds."));
    }

    void guestShareMountsAndLists() {
        const QString uri = server_.uri("music");
        QList<PasswordRequest> asked;
        const std::optional<MountOutcome> outcome =
            mount(uri,
                  {[&asked](const PasswordRequest& r) {
                       asked << r;
                       return std::optional<Credentials>(
                           Credentials{"visitor", "WORKGROUP", "anything", false});
                   },
                   {}},
                  15000);
        QVERIFY(outcome);
        QVERIFY2(outcome->error.isEmpty(), qPrintable(outcome->error));
        QVERIFY(!outcome->cancelled);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().location, uri);
        QVERIFY(asked.first().needsUser);
        QVERIFY(asked.first().canBeAnonymous);
        QCOMPARE(QDir(outcome->path).entryList(QDir::Files), QStringList{"a.wav"});
        QCOMPARE(locationLocalPath(uri), outcome->path);
        // The share is the mount: its folder is the location's.
        QCOMPARE(locationMountFolder(uri + "/"), outcome->path);
        QCOMPARE(locationOfLocalPath(outcome->path), uri);
        QCOMPARE(locationOfLocalPath(outcome->path + "/a.wav"), uri + "/a.wav");
    }

    void passwordShareAfterCancelAndRefusal() {
        const QString uri = server_.uri("private");
        // Cancelled: nothing to say, nothing mounted.
        std::optional<MountOutcome> outcome =
            mount(uri, {[](const PasswordRequest&) { return std::nullopt; }, {}}, 15000);
        QVERIFY(outcome);
        QVERIFY(outcome->cancelled);
        QVERIFY(outcome->error.isEmpty());
        QCOMPARE(locationLocalPath(uri), std::nullopt);
        // A wrong password is asked again; the user takes longer than the deadline to answer,
        // which does not count.
        QList<PasswordRequest> asked;
        outcome = mount(uri,
                        {[&asked](const PasswordRequest& r) {
                             asked << r;
                             QTest::qWait(2500);
                             const QString password =
                                 r.again ? QString::fromLatin1(kSambaPassword) : "wrong";
                             return std::optional<Credentials>(
                                 Credentials{kSambaUser, "WORKGROUP", password, false});
                         },
                         {}},
                        2000);
        QVERIFY(outcome);
        QVERIFY2(outcome->error.isEmpty(), qPrintable(outcome->error));
        QCOMPARE(asked.size(), 2);
        QVERIFY(!asked.at(0).again);
        QVERIFY(asked.at(1).again);
        QCOMPARE(QDir(outcome->path).entryList(QDir::Files), QStringList{"p.wav"});
    }
};

QTEST_GUILESS_MAIN(TestLocationSamba)
#include "test_location_samba.moc"
