#pragma once
// A Wayland compositor of the test's own: weston's headless back end in a runtime folder of
// its own. Made before the application, which connects to it when it is made; it points the
// process at it (WAYLAND_DISPLAY, XDG_RUNTIME_DIR, Qt's Wayland platform) and ends it last.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtGlobal>
#include <cstdlib>

namespace zarvi::testing {

class WestonServer {
public:
    // `extra`: more of weston's arguments, such as --use-pixman (a renderer whose output can
    // be read back) or --debug (which lets clients take screenshots).
    explicit WestonServer(const QStringList& extra = {}) {
        runtime_ = QDir::tempPath().toLocal8Bit() + "/zarvi-wayland-XXXXXX";
        if (!mkdtemp(runtime_.data())) qFatal("no runtime folder");
        const QString runtime = QString::fromLocal8Bit(runtime_);
        const QString socket = QStringLiteral("zarvi-test");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime);
        weston_.setProcessEnvironment(env);
        const QString log = runtime + "/weston.log";
        weston_.setProcessChannelMode(QProcess::MergedChannels);
        weston_.setStandardOutputFile(log);
        weston_.start("weston",
                      QStringList{"--backend=headless-backend.so", "--socket=" + socket,
                                  "--width=1280", "--height=800", "--idle-time=0", "--no-config"} +
                          extra);
        if (!weston_.waitForStarted(10000)) qFatal("weston does not start (is it installed?)");
        QDeadlineTimer ready(15000);
        while (!QFile::exists(runtime + '/' + socket) && !ready.hasExpired() &&
               weston_.state() == QProcess::Running)
            QThread::msleep(50);
        if (!QFile::exists(runtime + '/' + socket)) {
            QFile f(log);
            f.open(QIODevice::ReadOnly);
            qFatal("weston does not listen:\n%s", f.readAll().constData());
        }
        qputenv("XDG_RUNTIME_DIR", runtime_);
        qputenv("WAYLAND_DISPLAY", socket.toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "wayland");
        qunsetenv("DISPLAY");
    }
    ~WestonServer() {
        weston_.terminate();
        if (!weston_.waitForFinished(5000)) weston_.kill();
        QDir(QString::fromLocal8Bit(runtime_)).removeRecursively();
    }
    WestonServer(const WestonServer&) = delete;
    WestonServer& operator=(const WestonServer&) = delete;

private:
    QByteArray runtime_;
    QProcess weston_;
};

} // namespace zarvi::testing
