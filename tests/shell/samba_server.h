#pragma once
// Servers of the test's own for network locations, each leaving nothing behind when it ends:
// GVfs's daemon and FUSE bridge on a session bus of the test's own; a Samba server on a free
// loopback port with a guest share "music" and a share "private" for the one account
// `kSambaUser` (an existing Unix account, entered in a password database in the test's folder
// only); an SFTP server on a free loopback port with a host key made by the test, which lets
// the test's own key in.

#include <QProcess>
#include <QString>

namespace zarvi::testing {

inline constexpr char kSambaUser[] = "nobody";
// A test password for a server that lives as long as the test on the loopback address.
inline constexpr char kSambaPassword[] = "zarvi-test-secret";

// Why the programs the servers need are not all here; empty when they are.
QString missingPrograms(const QStringList& programs);

class GvfsSession {
public:
    ~GvfsSession() { stop(); }
    static QString missing(); // gvfsd, gvfsd-fuse, dbus-daemon, /dev/fuse
    // Starts the bus (its socket in `root`), gvfsd and gvfsd-fuse, with `path` first on their
    // PATH (stubs for the programs the backends run). Sets DBUS_SESSION_BUS_ADDRESS for this
    // process, so GIO must not have been used before. Returns what failed, or nothing.
    QString start(const QString& root, const QString& path = {});
    void stop();

private:
    QString fuseDir_;
    QProcess bus_, gvfsd_, fuse_;
};

class SambaServer {
public:
    ~SambaServer() { stop(); }
    static QString missing(); // smbd, smbpasswd
    // Serves root/music and root/private from `root` (an empty folder).
    QString start(const QString& root);
    void stop();
    QString uri(const QString& share) const;
    QString shareFolder(const QString& share) const { return root_ + u'/' + share; }

private:
    QString root_;
    int port_ = 0;
    QProcess smbd_;
};

class SftpServer {
public:
    ~SftpServer() { stop(); }
    static QString missing(); // sshd, ssh, ssh-keygen, unshare
    // Serves the machine's files as root to the key it makes in `root` (an empty folder). The
    // server runs with a /run of its own, so its privilege folder is no change to the machine.
    QString start(const QString& root);
    void stop();
    QString uri(const QString& path) const;
    // Where the stub `ssh` lies that GVfs's backend must run: the real one with the test's
    // configuration (its key, its known hosts), so nothing of the account's own is read or
    // written.
    QString stubFolder() const { return root_ + QStringLiteral("/bin"); }
    QString hostKeyFingerprint() const { return fingerprint_; } // SHA256:...

private:
    QString root_;
    QString fingerprint_;
    int port_ = 0;
    QProcess sshd_;
};

// A free TCP port on the loopback address (the kernel's choice for port 0).
int freeLoopbackPort();

} // namespace zarvi::testing
