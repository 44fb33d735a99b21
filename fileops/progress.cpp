#include "fileops/progress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <thread>

namespace zarvi::fileops {
namespace {

int& delayMs() {
    static int ms = 500;
    return ms;
}

// Keeps the user's clicks and keys away from everything but the progress dialog.
class InputGate : public QObject {
public:
    QPointer<QWidget> allowed;
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Drop:
        case QEvent::Close: {
            auto* w = qobject_cast<QWidget*>(watched);
            if (allowed && w && (w == allowed || allowed->isAncestorOf(w))) return false;
            return true;
        }
        default:
            return false;
        }
    }
};

// The dialog's bar counts in KiB so that files over 2 GiB fit its int range.
int kib(qint64 bytes) {
    return int(bytes / 1024);
}

} // namespace

void setProgressDelayMs(int ms) {
    delayMs() = ms;
}

shell::OpResult runWithProgress(QWidget* parent, const QString& title, const QString& label,
                                const Job& job) {
    shell::OpProgress progress;
    shell::OpResult result;
    std::atomic<bool> finished{false};
    QEventLoop loop;
    std::thread worker([&] {
        result = job(progress);
        finished.store(true);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });

    InputGate gate;
    qApp->installEventFilter(&gate);
    QProgressDialog* dialog = nullptr;
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!dialog && clock.elapsed() >= delayMs()) {
            dialog = new QProgressDialog(label, QStringLiteral("Cancel"), 0, 0, parent);
            dialog->setObjectName(QStringLiteral("frmProgress"));
            dialog->setWindowTitle(title);
            dialog->setWindowModality(Qt::WindowModal);
            dialog->setAutoReset(false);
            dialog->setAutoClose(false);
            dialog->setMinimumDuration(0);
            QObject::connect(dialog, &QProgressDialog::canceled,
                             [&progress] { progress.cancel.store(true); });
            gate.allowed = dialog;
            dialog->show();
        }
        if (dialog) {
            const qint64 total = progress.total.load();
            if (total > 0 && dialog->maximum() != kib(total)) dialog->setMaximum(kib(total));
            dialog->setValue(kib(progress.done.load()));
            if (progress.cancel.load()) dialog->setLabelText(QStringLiteral("Cancelling..."));
        }
    });
    tick.start();
    if (!finished.load()) loop.exec();
    worker.join();
    tick.stop();
    qApp->removeEventFilter(&gate);
    delete dialog;
    return result;
}

} // namespace zarvi::fileops
