#pragma once
// Single instance per user. The first start listens on a local socket that only its user can
// reach; a later start finds it there, leaves its command line in the settings store
// ("Options"/"Open") and sends one wake-up message, after which it ends without a window.
//
//     if (zarvi::instance::handOverToRunning(commandLine))
//         return 0;
//     zarvi::instance::InstanceServer server;
//     server.listen();
//     QObject::connect(&server, &InstanceServer::wakeUp, ...); // raise, read "Open", remove it
//
// From a false return of handOverToRunning until listen() (or the end of the process), other
// starts wait on a lock file, so two simultaneous starts never both become the first.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace zarvi::instance {

// The per-user socket: $XDG_RUNTIME_DIR/zarvi-instance when that folder is ours, otherwise
// /tmp/zarvi-<uid>/zarvi-instance in a folder only the user can enter. Empty when neither
// can be had safely.
QString socketPath();

// A second start: when a running instance answers, writes `commandLine` (unless empty) to
// "Options"/"Open", then sends one wake-up message, and returns true. When none answers, a
// stale socket is removed and false returned: this start is the first and should listen.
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

Q_SIGNALS:
    // One per wake-up message from a second start of the same user.
    void wakeUp();

private:
    void acceptConnections();
    void readMessage(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
};

} // namespace zarvi::instance
