#include "tests/shell/samba_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <gio/gio.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zarvi::testing {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

bool listens(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = loopback(port);
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

void end(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(2000);
    }
}

QString program(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

} // namespace

int freeLoopbackPort() {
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

QString SambaServer::missing() {
    QStringList absent;
    for (const char* name : {"smbd", "smbpasswd", "gvfsd", "gvfsd-fuse", "dbus-daemon"})
        if (program(name).isEmpty()) absent << QString::fromLatin1(name);
    if (!QFile::exists(QStringLiteral("/dev/fuse"))) absent << QStringLiteral("/dev/fuse");
    return absent.isEmpty() ? QString()
                            : QStringLiteral("needs ") + absent.join(QStringLiteral(", "));
}

QString SambaServer::uri(const QString& share) const {
    return QStringLiteral("smb://127.0.0.1:%1/%2").arg(port_).arg(share);
}

QString SambaServer::start(const QString& root) {
    root_ = root;
    // The server's users read the shares through the test's folder.
    if (!QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther))
        return QStringLiteral("cannot open the folder to the server");
    for (const char* sub : {"music", "private", "lock", "state", "cache", "priv", "pid", "log"})
        if (!QDir(root).mkpath(QString::fromLatin1(sub))) return QStringLiteral("mkdir failed");
    port_ = freeLoopbackPort();
    if (port_ <= 0) return QStringLiteral("no free port");
    const QString conf = root + QStringLiteral("/smb.conf");
    QFile file(conf);
    if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write smb.conf");
    // Every file the server keeps lies in the test's folder, its password database included.
    file.write(QStringLiteral("[global]\n interfaces = 127.0.0.1\n bind interfaces only = yes\n"
                              " smb ports = %1\n lock directory = %2/lock\n"
                              " state directory = %2/state\n cache directory = %2/cache\n"
                              " private dir = %2/priv\n pid directory = %2/pid\n"
                              " passdb backend = tdbsam:%2/priv/passdb.tdb\n"
                              " log file = %2/log/%m\n map to guest = Bad User\n"
                              " server role = standalone server\n disable netbios = yes\n"
                              " load printers = no\n"
                              "[music]\n path = %2/music\n guest ok = yes\n read only = yes\n"
                              "[private]\n path = %2/private\n valid users = %3\n"
                              " guest ok = no\n read only = yes\n")
                   .arg(port_)
                   .arg(root, QString::fromLatin1(kSambaUser))
                   .toUtf8());
    file.close();
    QProcess passwd;
    passwd.start(program("smbpasswd"), {QStringLiteral("-c"), conf, QStringLiteral("-a"),
                                        QStringLiteral("-s"), QString::fromLatin1(kSambaUser)});
    if (!passwd.waitForStarted()) return QStringLiteral("smbpasswd did not start");
    const QByteArray secret = QByteArray(kSambaPassword) + '\n';
    passwd.write(secret + secret);
    passwd.closeWriteChannel();
    if (!passwd.waitForFinished(20000) || passwd.exitCode() != 0)
        return QStringLiteral("smbpasswd failed: ") +
               QString::fromLocal8Bit(passwd.readAllStandardError());
    smbd_.start(program("smbd"),
                {QStringLiteral("--foreground"), QStringLiteral("--configfile=") + conf});
    if (!smbd_.waitForStarted()) return QStringLiteral("smbd did not start");
    // The bus of our own: GIO reads its address when first used, after this.
    bus_.start(program("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1"),
                QStringLiteral("--address=unix:path=") + root + QStringLiteral("/bus")});
    if (!bus_.waitForStarted()) return QStringLiteral("dbus-daemon did not start");
    QElapsedTimer waited;
    waited.start();
    while (!bus_.canReadLine() && waited.elapsed() < 10000)
        bus_.waitForReadyRead(100);
    const QByteArray address = bus_.readLine().trimmed();
    if (address.isEmpty()) return QStringLiteral("the bus gave no address");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qunsetenv("GIO_USE_VFS");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    gvfsd_.setProcessEnvironment(env);
    fuse_.setProcessEnvironment(env);
    gvfsd_.start(program("gvfsd"), {QStringLiteral("--no-fuse")});
    if (!gvfsd_.waitForStarted()) return QStringLiteral("gvfsd did not start");
    const QString fuseDir = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/gvfs");
    if (!QDir().mkpath(fuseDir)) return QStringLiteral("no runtime folder");
    fuse_.start(program("gvfsd-fuse"), {fuseDir, QStringLiteral("-f")});
    if (!fuse_.waitForStarted()) return QStringLiteral("gvfsd-fuse did not start");
    waited.restart();
    while (!listens(port_)) {
        if (waited.elapsed() > 15000 || smbd_.state() == QProcess::NotRunning)
            return QStringLiteral("smbd does not listen");
        QThread::msleep(50);
    }
    // GIO's connection to the bus would end this process when the bus stops at the end.
    GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!connection) return QStringLiteral("GIO reaches no bus");
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    g_object_unref(connection);
    return {};
}

void SambaServer::stop() {
    end(fuse_); // unmounts its folder
    end(gvfsd_);
    end(bus_);
    end(smbd_);
}

} // namespace zarvi::testing
