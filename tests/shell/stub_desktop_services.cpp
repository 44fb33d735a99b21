// Stand-ins for the desktop's file manager and portal on a test's private session bus: each call
// is appended to the record file as one line, the method and its arguments.
// Usage: stub_desktop_services RECORD-FILE [filemanager] [portal]
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>

namespace {

QString recordFile;

void record(const QString& line) {
    QFile f(recordFile);
    f.open(QIODevice::Append);
    f.write(line.toUtf8() + "\n");
}

class FileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public Q_SLOTS:
    void ShowFolders(const QStringList& uris, const QString&) {
        record("ShowFolders " + uris.join(' '));
    }
    void ShowItems(const QStringList& uris, const QString&) {
        record("ShowItems " + uris.join(' '));
    }
};

class Portal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.OpenURI")
public Q_SLOTS:
    QDBusObjectPath OpenFile(const QString&, const QDBusUnixFileDescriptor& fd,
                             const QVariantMap& options) {
        const QString target =
            QFileInfo(QString("/proc/self/fd/%1").arg(fd.fileDescriptor())).symLinkTarget();
        record(QString("OpenFile ask=%1 %2")
                   .arg(options.value("ask").toBool() ? "true" : "false", target));
        return QDBusObjectPath("/org/freedesktop/portal/desktop/request/1");
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) return 2;
    recordFile = args.at(1);
    QDBusConnection bus = QDBusConnection::sessionBus();
    FileManager fileManager;
    Portal portal;
    if (args.contains("filemanager")) {
        bus.registerObject("/org/freedesktop/FileManager1", &fileManager,
                           QDBusConnection::ExportAllSlots);
        if (!bus.registerService("org.freedesktop.FileManager1")) return 3;
    }
    if (args.contains("portal")) {
        bus.registerObject("/org/freedesktop/portal/desktop", &portal,
                           QDBusConnection::ExportAllSlots);
        if (!bus.registerService("org.freedesktop.portal.Desktop")) return 3;
    }
    record("ready");
    return app.exec();
}

#include "stub_desktop_services.moc"
