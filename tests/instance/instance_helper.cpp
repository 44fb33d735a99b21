// instance_helper <command line>
// Starts like the program does: hands the command line over to a running instance and prints
// "handed-over", or becomes the first, prints "listening", and for every wake-up prints
// "wake Open=<value>" with the "Options"/"Open" value it finds at that moment, then removes it
// as the main window does. Ends when its standard input closes.
//
// instance_helper --socket-path RUNTIME-MODE FALLBACK-MODE
// Prints the socket path a start would use, in a /tmp of its own (a private mount namespace;
// needs root): $XDG_RUNTIME_DIR is /tmp/run with RUNTIME-MODE (octal), and the fallback folder
// /tmp/zarvi-<uid> exists beforehand with FALLBACK-MODE ("-": it does not). Prints "(none)"
// when no path is safe, "no-namespace" when the private /tmp cannot be had.
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/instance/instance.h"
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace inst = zarvi::instance;

namespace {

int printSocketPathInPrivateTmp(const char* runtimeMode, const char* fallbackMode) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
        ::mount("tmpfs", "/tmp", "tmpfs", 0, "size=1m,mode=1777") != 0) {
        std::printf("no-namespace\n");
        return 0;
    }
    ::mkdir("/tmp/run", 0700);
    ::chmod("/tmp/run", mode_t(std::strtol(runtimeMode, nullptr, 8)));
    ::setenv("XDG_RUNTIME_DIR", "/tmp/run", 1);
    if (std::string_view(fallbackMode) != "-") {
        const std::string fallback = "/tmp/zarvi-" + std::to_string(::geteuid());
        ::mkdir(fallback.c_str(), 0700);
        ::chmod(fallback.c_str(), mode_t(std::strtol(fallbackMode, nullptr, 8)));
    }
    const QString path = inst::socketPath();
    std::printf("%s\n", path.isEmpty() ? "(none)" : qPrintable(path));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Before any thread exists: a process with threads cannot enter a mount namespace.
    if (argc == 4 && std::string_view(argv[1]) == "--socket-path")
        return printSocketPathInPrivateTmp(argv[2], argv[3]);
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
