#include "tests/shell/samba_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <optional>

#include <arpa/inet.h>
#include <gio/gio.h>
#include <netinet/in.h>
#include <sys/mount.h>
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

// Waits until the server listens, or says why not.
QString awaitListening(const QProcess& server, int port, const QString& name) {
    QElapsedTimer waited;
    waited.start();
    while (!listens(port)) {
        if (waited.elapsed() > 15000 || server.state() == QProcess::NotRunning)
            return name + QStringLiteral(" does not listen");
        QThread::msleep(50);
    }
    return {};
}

void end(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(2000);
    }
}

QString program(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

bool writeText(const QString& path, const QString& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
}

// Runs a helper to its end; what it wrote on its standard output, or nullopt.
std::optional<QByteArray> run(const QString& name, const QStringList& args,
                              const QByteArray& input = {}) {
    QProcess p;
    p.start(program(name), args);
    if (!p.waitForStarted()) return std::nullopt;
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return std::nullopt;
    return p.readAllStandardOutput();
}

} // namespace

QString missingPrograms(const QStringList& programs) {
    QStringList absent;
    for (const QString& name : programs)
        if (name.startsWith(u'/') ? !QFile::exists(name) : program(name).isEmpty()) absent << name;
    return absent.isEmpty() ? QString()
                            : QStringLiteral("needs ") + absent.join(QStringLiteral(", "));
}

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

namespace {

bool nameHasOwnerWithin(GDBusConnection* connection, const char* name, int ms) {
    QElapsedTimer waited;
    waited.start();
    do {
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "NameHasOwner", g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"),
            G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
        gboolean owned = FALSE;
        if (reply) {
            g_variant_get(reply, "(b)", &owned);
            g_variant_unref(reply);
        }
        if (owned) return true;
        QThread::msleep(20);
    } while (waited.elapsed() < ms);
    return false;
}

} // namespace

QString GvfsSession::missing() {
    return missingPrograms({"gvfsd", "gvfsd-fuse", "dbus-daemon", "/dev/fuse"});
}

QString GvfsSession::start(const QString& root, const QString& path) {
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
    if (!path.isEmpty())
        env.insert(QStringLiteral("PATH"), path + u':' + env.value(QStringLiteral("PATH")));
    gvfsd_.setProcessEnvironment(env);
    fuse_.setProcessEnvironment(env);
    // ZARVI_DEBUG_GVFS=1 shows what the daemon and its backends say, to find why a mount fails.
    if (qEnvironmentVariableIsSet("ZARVI_DEBUG_GVFS")) {
        gvfsd_.setProcessChannelMode(QProcess::ForwardedChannels);
        env.insert("GVFS_DEBUG", "1");
        gvfsd_.setProcessEnvironment(env);
    }
    gvfsd_.start(program("gvfsd"), {QStringLiteral("--no-fuse")});
    if (!gvfsd_.waitForStarted()) return QStringLiteral("gvfsd did not start");
    fuseDir_ = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/gvfs");
    if (!QDir().mkpath(fuseDir_)) return QStringLiteral("no runtime folder");
    fuse_.start(program("gvfsd-fuse"), {fuseDir_, QStringLiteral("-f")});
    if (!fuse_.waitForStarted()) return QStringLiteral("gvfsd-fuse did not start");
    // GIO's connection to the bus would end this process when the bus stops at the end.
    GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!connection) return QStringLiteral("GIO reaches no bus");
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    // GIO settles on its local file system for good when the daemon is not on the bus at its
    // first use; on a busy machine gvfsd takes a while to get there.
    const bool daemonUp = nameHasOwnerWithin(connection, "org.gtk.vfs.Daemon", 10000);
    g_object_unref(connection);
    if (!daemonUp) return QStringLiteral("gvfsd did not come onto the bus");
    return {};
}

void GvfsSession::stop() {
    if (fuse_.state() == QProcess::NotRunning) return;
    end(fuse_); // unmounts its folder
    // Killed while a request hung, it leaves the folder mounted: the next run's home could
    // not be emptied.
    ::umount2(QFile::encodeName(fuseDir_).constData(), MNT_DETACH);
    end(gvfsd_);
    end(bus_);
}

QString SambaServer::missing() {
    return missingPrograms({"smbd", "smbpasswd"});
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
    // Every file the server keeps lies in the test's folder, its password database included.
    if (!writeText(conf,
                   QStringLiteral("[global]\n interfaces = 127.0.0.1\n bind interfaces only = yes\n"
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
                       .arg(root, QString::fromLatin1(kSambaUser))))
        return QStringLiteral("cannot write smb.conf");
    const QByteArray secret = QByteArray(kSambaPassword) + '\n';
    if (!run("smbpasswd", {"-c", conf, "-a", "-s", QString::fromLatin1(kSambaUser)},
             secret + secret))
        return QStringLiteral("smbpasswd failed");
    smbd_.start(program("smbd"),
                {QStringLiteral("--foreground"), QStringLiteral("--configfile=") + conf});
    if (!smbd_.waitForStarted()) return QStringLiteral("smbd did not start");
    return awaitListening(smbd_, port_, QStringLiteral("smbd"));
}

void SambaServer::stop() {
    end(smbd_);
}

QString SftpServer::missing() {
    return missingPrograms({"sshd", "ssh", "ssh-keygen", "unshare", "sh"});
}

QString SftpServer::uri(const QString& path) const {
    return QStringLiteral("sftp://127.0.0.1:%1%2").arg(port_).arg(path);
}

QString SftpServer::start(const QString& root) {
    root_ = root;
    if (!QDir(root).mkpath(QStringLiteral("bin"))) return QStringLiteral("mkdir failed");
    for (const char* key : {"host_key", "client_key"})
        if (!run("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", root + u'/' + key}))
            return QStringLiteral("ssh-keygen failed");
    const std::optional<QByteArray> print =
        run("ssh-keygen", {"-l", "-E", "sha256", "-f", root + QStringLiteral("/host_key.pub")});
    if (!print) return QStringLiteral("no fingerprint");
    fingerprint_ = QString::fromLatin1(print->split(' ').value(1));
    if (!QFile::copy(root + QStringLiteral("/client_key.pub"),
                     root + QStringLiteral("/authorized_keys")))
        return QStringLiteral("cannot write authorized_keys");
    port_ = freeLoopbackPort();
    if (port_ <= 0) return QStringLiteral("no free port");
    if (!writeText(root + QStringLiteral("/sshd_config"),
                   QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2/host_key\n"
                                  "PidFile none\nUsePAM no\nStrictModes no\n"
                                  "AuthorizedKeysFile %2/authorized_keys\n"
                                  "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                                  "PermitRootLogin prohibit-password\n"
                                  "Subsystem sftp internal-sftp\n")
                       .arg(port_)
                       .arg(root)) ||
        !writeText(root + QStringLiteral("/ssh_config"),
                   QStringLiteral("Host *\n UserKnownHostsFile %1/known_hosts\n"
                                  " GlobalKnownHostsFile /dev/null\n"
                                  " IdentityFile %1/client_key\n IdentitiesOnly yes\n"
                                  // ssh asks nothing of a host on the loopback address else
                                  " HostKeyAlias zarvi-test-sftp\n")
                       .arg(root)))
        return QStringLiteral("cannot write the configurations");
    // With a configuration of its own ssh also leaves the account's ~/.ssh alone. The shared
    // connection GVfs asks for is left out: its socket's path, in the test's deep runtime
    // folder, would be longer than a socket's path may be.
    const QString stub = stubFolder() + QStringLiteral("/ssh");
    if (!writeText(stub, QStringLiteral("#!/bin/sh\nfor a; do shift; case $a in\n"
                                        "  -oControlPath=*|'-oControlMaster auto') ;;\n"
                                        "  *) set -- \"$@\" \"$a\" ;;\nesac; done\n"
                                        "exec '%1' -F '%2/ssh_config' \"$@\"\n")
                             .arg(program("ssh"), root)) ||
        !QFile::setPermissions(stub, QFileDevice::ReadOwner | QFileDevice::ExeOwner))
        return QStringLiteral("cannot write the ssh stub");
    // sshd wants its privilege folder /run/sshd: a /run of its own, in a mount namespace.
    sshd_.start(program("unshare"),
                {QStringLiteral("--mount"), program("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount -t tmpfs tmpfs /run && mkdir /run/sshd && exec \"$0\" -D "
                                "-e -f \"$1\""),
                 program("sshd"), root + QStringLiteral("/sshd_config")});
    if (!sshd_.waitForStarted()) return QStringLiteral("sshd did not start");
    return awaitListening(sshd_, port_, QStringLiteral("sshd"));
}

void SftpServer::stop() {
    end(sshd_);
}

} // namespace zarvi::testing
