#include "platform/shell/file_manager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QVariantMap>

#include "platform/shell/launch.h"
#include "platform/shell/local_name.h"
#include <fcntl.h>
#include <unistd.h>

namespace zarvi::shell {
namespace {

constexpr int kBusTimeoutMs = 3000;

// Whether a service is running or can be started by the bus. One short round trip each, which
// the bus daemon answers itself.
bool onBus(const QString& service) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusConnectionInterface* daemon = bus.interface();
    if (!daemon) return false;
    if (daemon->isServiceRegistered(service)) return true;
    const QDBusReply<QStringList> activatable =
        bus.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "ListActivatableNames"),
                 QDBus::Block, kBusTimeoutMs);
    return activatable.isValid() && activatable.value().contains(service);
}

// A name that is not UTF-8 goes by its own bytes, percent-encoded, so it stays the same file.
QString uriOf(const QString& path) {
    const QByteArray bytes = encodeLocalName(path);
    if (bytes == path.toUtf8()) return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    return QStringLiteral("file://") +
           QString::fromLatin1(bytes.toPercentEncoding("/!$&'()*+,;=:@"));
}

// Sends `message` without waiting; `onError` runs on the caller's thread if it fails.
void sendAsync(const QDBusMessage& message, std::function<void()> onError) {
    QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(message, kBusTimeoutMs);
    auto* watcher = new QDBusPendingCallWatcher(call);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [onError = std::move(onError)](QDBusPendingCallWatcher* w) {
                         if (w->isError() && onError) onError();
                         w->deleteLater();
                     });
}

bool askFileManager(const QString& method, const QString& path, const QString& fallbackFolder) {
    const QString service = "org.freedesktop.FileManager1";
    auto fallback = [fallbackFolder] { openUri(uriOf(fallbackFolder)); };
    if (!onBus(service)) return started(openUri(uriOf(fallbackFolder)));
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, "/org/freedesktop/FileManager1", service, method);
    message << QStringList{uriOf(path)} << QString();
    sendAsync(message, fallback);
    return true;
}

} // namespace

bool showFolder(const QString& folder) {
    if (folder.isEmpty()) return false;
    return askFileManager("ShowFolders", folder, folder);
}

bool showItem(const QString& file) {
    if (file.isEmpty()) return false;
    return askFileManager("ShowItems", file, QFileInfo(file).absolutePath());
}

bool portalOpenWith(const QString& file, std::function<void()> onRefused) {
    const QString service = "org.freedesktop.portal.Desktop";
    if (file.isEmpty() || !onBus(service)) return false;
    // The portal takes the file as an open descriptor, so it works for sandboxed callers too.
    const int fd = ::open(encodeLocalName(file).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    QDBusUnixFileDescriptor descriptor(fd);
    ::close(fd); // the descriptor object holds its own copy
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.OpenURI", "OpenFile");
    message << QString() << QVariant::fromValue(descriptor) << QVariantMap{{"ask", true}};
    sendAsync(message, std::move(onRefused));
    return true;
}

} // namespace zarvi::shell
