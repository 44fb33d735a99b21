#pragma once
// A Samba server of the test's own on a free loopback port, with a guest share "music" and a
// share "private" for the one account `kSambaUser` (an existing Unix account, entered in a
// password database in the test's folder only), and GVfs's daemon and FUSE bridge on a session
// bus of the test's own. Everything it starts ends with it and leaves nothing behind.

#include <QProcess>
#include <QString>

namespace zarvi::testing {

inline constexpr char kSambaUser[] = "nobody";
// A test password for a server that lives as long as the test on the loopback address.
inline constexpr char kSambaPassword[] = "zarvi-test-secret";

class SambaServer {
public:
    ~SambaServer() { stop(); }

    // Why the server cannot run here (a program or /dev/fuse missing); empty when it can.
    static QString missing();

    // Starts everything in `root` (an empty folder): the shares are root/music and
    // root/private. Sets DBUS_SESSION_BUS_ADDRESS for this process, so GIO must not have been
    // used before. Returns what failed, or an empty string.
    QString start(const QString& root);
    void stop();

    int port() const { return port_; }
    QString uri(const QString& share) const;
    QString shareFolder(const QString& share) const { return root_ + u'/' + share; }

private:
    QString root_;
    int port_ = 0;
    QProcess bus_, gvfsd_, fuse_, smbd_;
};

// A free TCP port on the loopback address (the kernel's choice for port 0).
int freeLoopbackPort();

} // namespace zarvi::testing
