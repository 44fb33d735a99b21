// A network location on a real server: Samba on the loopback address with a guest share,
// GVfs's daemon and its FUSE bridge on the test's own session bus. The location is mounted
// through our mount operation (the server asks for a user, which the test answers), gets its
// local folder, and lists the share's file; a second request finds it mounted. A server that
// takes the connection and never answers is given up at the deadline. Skipped when
// Samba, GVfs or FUSE is missing.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "platform/shell/location.h"
#include <arpa/inet.h>
#include <gio/gio.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zarvi::shell;

namespace {
sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}
// A port free on the loopback address now (the kernel's choice for port 0).
int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    socklen_t size = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}
bool listens(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = loopback(port);
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}
} // namespace

class TestLocationSamba : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QProcess bus_, gvfsd_, fuse_, smbd_;
    int port_ = 0;

    static void stop(QProcess& p) {
        if (p.state() == QProcess::NotRunning) return;
        p.terminate();
        if (!p.waitForFinished(5000)) p.kill(), p.waitForFinished(2000);
    }

private Q_SLOTS:
    void initTestCase() {
        const QString smbd = QStandardPaths::findExecutable("smbd");
        const QString gvfsd = QStandardPaths::findExecutable("gvfsd");
        const QString gvfsdFuse = QStandardPaths::findExecutable("gvfsd-fuse");
        if (smbd.isEmpty() || gvfsd.isEmpty() || gvfsdFuse.isEmpty() || !QFile::exists("/dev/fuse"))
            QSKIP("needs smbd, gvfsd, gvfsd-fuse and /dev/fuse");
        QVERIFY(dir_.isValid());
        const QString root = dir_.path();
        // The guest account reads the share through the temporary folder.
        QVERIFY(QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther));
        for (const char* sub : {"share", "lock", "state", "cache", "priv", "pid", "log"})
            QVERIFY(QDir(root).mkpath(sub));
        QFile wave(root + "/share/a.wav");
        QVERIFY(wave.open(QIODevice::WriteOnly) && wave.write("RIFF") == 4);
        wave.close();
        port_ = freePort();
        QVERIFY(port_ > 0);
        QFile conf(root + "/smb.conf");
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("[global]\n interfaces = 127.0.0.1\n bind interfaces only = yes\n"
                                  " smb ports = %1\n lock directory = %2/lock\n"
                                  " state directory = %2/state\n cache directory = %2/cache\n"
                                  " private dir = %2/priv\n pid directory = %2/pid\n"
                                  " log file = %2/log/%m\n map to guest = Bad User\n"
                                  " server role = standalone server\n disable netbios = yes\n"
                                  " load printers = no\n[music]\n path = %2/share\n"
                                  " guest ok = yes\n read only = yes\n")
                       .arg(port_)
                       .arg(root)
                       .toUtf8());
        conf.close();
        smbd_.start(smbd, {"--foreground", "--configfile=" + conf.fileName()});
        QVERIFY(smbd_.waitForStarted());
        // The bus of our own: GIO reads its address when first used, after this.
        bus_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1",
                                   "--address=unix:path=" + root + "/bus"});
        QVERIFY(bus_.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(bus_.canReadLine(), 10000);
        const QByteArray address = bus_.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        qunsetenv("GIO_USE_VFS");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(address));
        gvfsd_.setProcessEnvironment(env);
        fuse_.setProcessEnvironment(env);
        gvfsd_.start(gvfsd, {"--no-fuse"});
        QVERIFY(gvfsd_.waitForStarted());
        const QString fuseDir = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/gvfs";
        QVERIFY(QDir().mkpath(fuseDir));
        fuse_.start(gvfsdFuse, {fuseDir, "-f"});
        QVERIFY(fuse_.waitForStarted());
        // Samba answers once it listens.
        QTRY_VERIFY_WITH_TIMEOUT(listens(port_), 15000);
        // GIO's connection to the bus would end this process when the bus stops at the end.
        GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        QVERIFY(connection);
        g_dbus_connection_set_exit_on_close(connection, FALSE);
        g_object_unref(connection);
    }

    void cleanupTestCase() {
        stop(fuse_); // unmounts its folder
        stop(gvfsd_);
        stop(bus_);
        stop(smbd_);
    }

    void silentServerGivesUpInTime() {
        // A port that takes connections and never answers: the attempt ends at its deadline.
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = loopback(0);
        socklen_t size = sizeof a;
        QVERIFY(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(s, 8) == 0 &&
                ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) == 0);
        std::optional<MountOutcome> outcome;
        QObject context;
        mountLocation(QStringLiteral("smb://127.0.0.1:%1/x").arg(ntohs(a.sin_port)), {}, 2000,
                      &context, [&outcome](const MountOutcome& o) { outcome = o; });
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 20000);
        ::close(s);
        QVERIFY(!outcome->cancelled);
        QCOMPARE(outcome->error, QStringLiteral("No answer within 2 seconds."));
    }

    void guestShareMountsAndLists() {
        const QString uri = QStringLiteral("smb://127.0.0.1:%1/music").arg(port_);
        std::optional<MountOutcome> outcome;
        QList<PasswordRequest> asked;
        QObject context;
        mountLocation(uri,
                      {[&asked](const PasswordRequest& r) {
                           asked << r;
                           return std::optional<Credentials>(
                               Credentials{"visitor", "WORKGROUP", "anything", false});
                       },
                       {}},
                      15000, &context, [&outcome](const MountOutcome& o) { outcome = o; });
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 20000);
        QVERIFY2(outcome->error.isEmpty(), qPrintable(outcome->error));
        QVERIFY(!outcome->cancelled);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().location, uri);
        QVERIFY(asked.first().needsUser);
        QCOMPARE(QDir(outcome->path).entryList(QDir::Files), QStringList{"a.wav"});
        QCOMPARE(locationLocalPath(uri), outcome->path);
    }
};

QTEST_GUILESS_MAIN(TestLocationSamba)
#include "test_location_samba.moc"
