// instance_helper <command line>
// Starts like the program does: hands the command line over to a running instance and prints
// "handed-over", or becomes the first, prints "listening", and for every wake-up prints
// "wake Open=<value>" with the "Options"/"Open" value it finds at that moment, then removes it
// as the main window does. Ends when its standard input closes.
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>

#include "platform/instance/instance.h"
#include <unistd.h>

namespace inst = zarvi::instance;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString commandLine = args.size() > 1 ? args[1] : QString();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    if (inst::handOverToRunning(commandLine)) {
        std::printf("handed-over\n");
        return 0;
    }
    inst::InstanceServer server;
    if (!server.listen()) {
        std::printf("listen-failed\n");
        return 1;
    }
    QObject::connect(&server, &inst::InstanceServer::wakeUp, [](const QString& commandLine) {
        std::printf("wake %s\n", qPrintable(commandLine));
    });
    server.deliver();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[64];
        if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) app.quit();
    });
    std::printf("listening\n");
    return app.exec();
}
