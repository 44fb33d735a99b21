#include "app/session_end.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>
#include <atomic>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace zarvi {
namespace {

bool ending = false;
int signalPipe[2] = {-1, -1};
std::atomic<bool> watched = false;

void onSignal(int signo) {
    if (!watched.load()) ::_exit(128 + signo);
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &c, 1);
}

} // namespace

bool sessionEnding() {
    return ending;
}

void endSession() {
    if (ending) return;
    ending = true;
    // A dialog's exec() returns once it is done; its caller then meets a refused box at most.
    for (int guard = 0; guard < 64; ++guard) {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            continue;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->hide();
    }
    // Every running loop returns, and loops started on the way out return at once.
    QCoreApplication::exit(0);
}

void installShutdownSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void watchShutdownSignals() {
    if (signalPipe[0] < 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char buffer[16];
        [[maybe_unused]] ssize_t n = ::read(signalPipe[0], buffer, sizeof buffer);
        endSession();
    });
    watched.store(true);
}

} // namespace zarvi
