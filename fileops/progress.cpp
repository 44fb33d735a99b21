#include "fileops/progress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QLocale>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWindow>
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
            // Input reaches the native window first, then the widget under it; a shortcut
            // (the dialog's Esc is its Cancel) goes to an object owned by a widget.
            if (!allowed) return true;
            if (auto* window = qobject_cast<QWindow*>(watched))
                return window != allowed->windowHandle();
            QObject* owner = watched;
            while (owner && !owner->isWidgetType())
                owner = owner->parent();
            auto* w = static_cast<QWidget*>(owner);
            return !(w && (w == allowed || allowed->isAncestorOf(w)));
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

std::function<void(qint64)>& afterChunk() {
    static std::function<void(qint64)> hook;
    return hook;
}

} // namespace

void setProgressDelayMs(int ms) {
    delayMs() = ms;
}

void setAfterChunk(std::function<void(qint64 done)> hook) {
    afterChunk() = std::move(hook);
}

shell::OpResult runWithProgress(QWidget* parent, const QString& title, const QString& label,
                                const Job& job) {
    shell::OpProgress progress;
    progress.afterChunk = afterChunk();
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
            dialog = new QProgressDialog(label + u'\n', QStringLiteral("Cancel"), 0, 0, parent);
            dialog->setObjectName(QStringLiteral("frmProgress"));
            dialog->setWindowTitle(title);
            dialog->setWindowModality(Qt::WindowModal);
            dialog->setAutoReset(false);
            dialog->setAutoClose(false);
            dialog->setMinimumDuration(0);
            QObject::connect(dialog, &QProgressDialog::canceled,
                             [&progress] { progress.cancel.store(true); });
            // Esc before the dialog is active reaches it as a key, which rejects it; the toolkit
            // does not count that as its Cancel.
            QObject::connect(dialog, &QDialog::rejected,
                             [&progress] { progress.cancel.store(true); });
            gate.allowed = dialog;
            dialog->show();
        }
        if (dialog) {
            const qint64 total = progress.total.load();
            if (total > 0 && dialog->maximum() != kib(total)) dialog->setMaximum(kib(total));
            dialog->setValue(kib(progress.done.load()));
            // Two lines at all times, so the Cancel button stays where the user aims.
            const qint64 done = progress.done.load();
            QString state = QLocale().formattedDataSize(done) + QStringLiteral(" of ") +
                            QLocale().formattedDataSize(total);
            if (progress.cancel.load())
                state = QStringLiteral("Cancelling...");
            else if (total > 0 && done >= total)
                state = QStringLiteral("Writing it to disk...");
            dialog->setLabelText(label + u'\n' + state);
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
