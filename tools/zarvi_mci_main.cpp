// zarvi-mci: sends MCI command strings and prints what comes back.

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/mci/mci.h"

namespace {

constexpr const char* kHelp =
    "Usage: zarvi-mci [--timeout SECONDS] [COMMAND...]\n"
    "\n"
    "Sends each COMMAND in turn as an MCI command string, or, with none, each line of\n"
    "standard input. Prints one line per command: the result code, a tab, and the reply\n"
    "(or the error text when the code is not 0). Each notify that arrives prints\n"
    "\"notify \" and its code (1 successful, 2 superseded, 4 aborted, 8 failure).\n"
    "While it waits for the next line of standard input, a play goes on and notifies.\n"
    "After the last command it waits until no play with notify is pending (at most\n"
    "--timeout seconds, default 60), closes every device and exits 0.\n"
    "\n"
    "A file name goes between double quotes, and a double quote inside it is written\n"
    "twice: the file 12\" mix.wav is  open \"12\"\" mix.wav\" alias dede . Everything else,\n"
    "blanks, backslashes and line breaks included, stands for itself; a name with a line\n"
    "break needs its command as an argument, since standard input takes one per line.\n"
    "\n"
    "Example:\n"
    "  zarvi-mci 'open \"x.wav\" alias dede' 'status dede samplespersec' 'play dede wait'\n"
    "\n"
    "ZARVI_AUDIO_SINK and ZARVI_VIDEO_SINK replace the output with a GStreamer bin\n"
    "description, for example \"fakesink sync=true\".\n";

// Receives the notifies of every command sent with "notify".
class NotifyPrinter : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != zarvi::mci::NotifyEvent::kType) return QObject::event(e);
        std::printf("notify %d\n", static_cast<zarvi::mci::NotifyEvent*>(e)->code);
        std::fflush(stdout);
        return true;
    }
};

void runOne(const std::string& command, NotifyPrinter& printer) {
    std::string reply;
    const int rc = zarvi::mci::sendString(command, &reply, 4096, &printer);
    const std::string text = rc ? zarvi::mci::errorString(rc).toStdString() : reply;
    std::printf("%d\t%s\n", rc, text.c_str());
    const QString warning = zarvi::mci::takeOutputWarning();
    if (!warning.isEmpty()) std::fprintf(stderr, "zarvi-mci: %s\n", qPrintable(warning));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> commands;
    double timeoutSeconds = 60;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc) {
            timeoutSeconds = std::atof(argv[++i]);
            continue;
        }
        commands.emplace_back(argv[i]);
    }
    // The video window needs a display; without one, frames go to an offscreen window.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    NotifyPrinter printer;

    if (!commands.empty()) {
        for (const std::string& c : commands) {
            runOne(c, printer);
            QCoreApplication::processEvents();
        }
    } else {
        // The devices live on the event loop (a play starts once its file is prerolled, and
        // notifies come from there): it runs while the next line is awaited.
        std::thread reader([&app, &printer] {
            std::string line;
            while (std::getline(std::cin, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                QMetaObject::invokeMethod(
                    &app, [line, &printer] { runOne(line, printer); }, Qt::QueuedConnection);
            }
            QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
        });
        app.exec();
        reader.join();
    }

    QElapsedTimer waited;
    waited.start();
    while (zarvi::mci::notifyPending() && waited.elapsed() < timeoutSeconds * 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    zarvi::mci::closeAll();
    QCoreApplication::processEvents(); // delivers the notifies the close aborted
    return 0;
}
