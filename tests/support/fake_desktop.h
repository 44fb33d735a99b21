#pragma once
// A desktop of the test's own: XDG folders in a temporary directory, programs on PATH that
// record the arguments they were started with, launchers and default applications, and a
// private session bus. Set it up before the first GIO or D-Bus call of the process: both read
// their folders and the bus address once.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace zarvi::testing {

class FakeDesktop {
public:
    FakeDesktop() {
        for (const char* sub : {"data/applications", "config", "dirs", "bin", "args"})
            QDir().mkpath(dir_.filePath(sub));
        // The machine's MIME database, but none of its applications.
        QFile::link("/usr/share/mime", dir_.filePath("dirs/mime"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath("data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath("config")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(dir_.filePath("dirs")));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir_.filePath("dirs")));
        // Its own programs first, then the test's sealed PATH (the build and the few tools the
        // tests run), never the machine's folders with their real desktop programs.
        qputenv("PATH", QFile::encodeName(dir_.filePath("bin")) + ":" + qgetenv("PATH"));
    }

    QString path(const QString& sub) const { return dir_.filePath(sub); }
    QString dataHome() const { return dir_.filePath("data"); }

    // A program on PATH that writes its arguments, each ended by a NUL, to args/<name>.
    QString addRecorder(const QString& name) {
        const QString program = dir_.filePath("bin/" + name);
        QFile f(program);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"" +
                QFile::encodeName(dir_.filePath("args/" + name)) + ".tmp\"\nmv \"" +
                QFile::encodeName(dir_.filePath("args/" + name)) + ".tmp\" \"" +
                QFile::encodeName(dir_.filePath("args/" + name)) + "\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return program;
    }

    // The arguments a recorder was last started with; waits up to five seconds for them.
    QList<QByteArray> argumentsOf(const QString& name) const {
        const QString file = dir_.filePath("args/" + name);
        for (int i = 0; i < 100 && !QFile::exists(file); ++i)
            QTest::qWait(50);
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QList<QByteArray> args = f.readAll().split('\0');
        if (!args.isEmpty() && args.last().isEmpty()) args.removeLast();
        return args;
    }
    bool wasStarted(const QString& name) const {
        return QFile::exists(dir_.filePath("args/" + name));
    }
    void forget(const QString& name) { QFile::remove(dir_.filePath("args/" + name)); }

    // A desktop entry file in `folder` (created when missing).
    static QString writeEntry(const QString& folder, const QString& fileName, const QString& body) {
        QDir().mkpath(folder);
        const QString file = folder + "/" + fileName;
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(body.toUtf8());
        return file;
    }
    static QString application(const QString& name, const QString& exec,
                               const QString& mimeTypes = {}) {
        return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec +
               (mimeTypes.isEmpty() ? QString() : "\nMimeType=" + mimeTypes) + "\n";
    }

    // Installs an application entry under data/applications and indexes its types, as a
    // package installation does (GIO finds the applications of a type through that index).
    QString addApplication(const QString& id, const QString& name, const QString& exec,
                           const QString& mimeTypes = {}) {
        const QString folder = dir_.filePath("data/applications");
        const QString file = writeEntry(folder, id, application(name, exec, mimeTypes));
        QProcess::execute("update-desktop-database", {folder});
        return file;
    }

    // Default applications, as lines "type=id.desktop".
    void setDefaults(const QStringList& lines) {
        QFile f(dir_.filePath("config/mimeapps.list"));
        f.open(QIODevice::WriteOnly);
        f.write(("[Default Applications]\n" + lines.join('\n') + "\n").toUtf8());
    }

private:
    QTemporaryDir dir_;
};

// A session bus of the test's own, with no service files, so nothing on the machine is
// started by activation; DBUS_SESSION_BUS_ADDRESS points at it while it lives.
class PrivateBus {
public:
    PrivateBus() {
        QFile config(dir_.filePath("bus.conf"));
        config.open(QIODevice::WriteOnly);
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                     "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:dir=" +
                     QFile::encodeName(dir_.path()) +
                     "</listen><policy context=\"default\"><allow send_destination=\"*\"/>"
                     "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n");
        config.close();
        daemon_.start("dbus-daemon",
                      {"--config-file=" + config.fileName(), "--nofork", "--print-address=1"});
        if (daemon_.waitForReadyRead(5000)) address_ = daemon_.readLine().trimmed();
        if (!address_.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", address_);
    }
    ~PrivateBus() {
        daemon_.terminate();
        daemon_.waitForFinished(2000);
    }
    bool isValid() const { return !address_.isEmpty(); }
    QByteArray address() const { return address_; }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QByteArray address_;
};

} // namespace zarvi::testing
