#pragma once
// Single instance per user. The first start listens on a Unix socket that only its user can
// reach; a later start finds it there, sends its command line with one wake-up message (and,
// for other programs that read it, leaves it in the settings store as "Options"/"Open"),
// after which it ends without a window.
//
//     if (zarvi::instance::handOverToRunning(commandLine))
//         return 0;
//     zarvi::instance::InstanceServer server;
//     server.listen();
//     ... build the window ...
//     QObject::connect(&server, &InstanceServer::wakeUp, ...); // raise, open the path
//     server.deliver();
//
// From a false return of handOverToRunning until listen() (or the end of the process), other
// starts wait on a lock, so two simultaneous starts never both become the first.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class QSocketNotifier;

namespace zarvi::instance {

// The per-user socket: $XDG_RUNTIME_DIR/zarvi-instance when that folder is ours and writable,
// otherwise zarvi-<uid>/zarvi-instance in $TMPDIR (or /tmp), in a folder only the user can
// enter. When something other than a socket of our own holds that name (a file, a folder, the
// socket of another user), the first free one of zarvi-instance-2, -3... is used (and that is
// reported once). Empty when none can be had safely.
QString socketPath();

// A second start: when a running instance answers, sends it `commandLine` (an empty one only
// raises its window) and returns true. When none answers, a stale socket is removed and false
// returned: this start is the first and should listen.
bool handOverToRunning(const QString& commandLine);

class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    // Starts listening. False when another instance already listens or the socket cannot be
    // made; the program then runs on without the hand-over.
    bool listen();
    bool isListening() const;

    // Hand-overs are kept, in their order of arrival, until the first call; from then on each
    // is delivered as it comes. So none is lost while the window is still being built.
    void deliver();

Q_SIGNALS:
    // One per wake-up message from a second start of the same user, with its command line
    // (empty: only raise the window).
    void wakeUp(const QString& commandLine);

private:
    class Connection;
    void acceptConnections();
    void handleLine(Connection& connection, const QByteArray& line);
    void closed(Connection* connection);
    void arrived(const QString& commandLine);
    void drain();

    int listener_ = -1;
    QSocketNotifier* acceptor_ = nullptr;
    QByteArray boundPath_;
    dev_t boundDevice_ = 0;
    ino_t boundInode_ = 0;
    QList<Connection*> open_; // oldest first
    bool delivering_ = false;
    bool draining_ = false;
    QStringList held_;
};

} // namespace zarvi::instance
