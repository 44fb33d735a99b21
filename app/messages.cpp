#include "app/messages.h"

namespace zarvi {
namespace {
MessageSink& sink() {
    static MessageSink s;
    return s;
}
} // namespace

void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    if (sink()) {
        sink()(icon, text);
        return;
    }
    // The texts break lines with CR LF; the box wants plain line feeds.
    QString shown = text;
    shown.replace("\r\n", "\n");
    QMessageBox box(icon, "Zarvi", shown, QMessageBox::Ok, parent);
    // The box runs its own event loop; the main window defers any listing or play that
    // arrives meanwhile until the box is closed (Form1::deferWhileYielding).
    box.exec();
}

void setMessageSink(MessageSink s) {
    sink() = std::move(s);
}

} // namespace zarvi
