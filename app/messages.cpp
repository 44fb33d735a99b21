#include "app/messages.h"

#include "app/session_end.h"
#include "platform/shell/local_name.h"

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
    // Once the session ends, a box would hold the way out open.
    if (sessionEnding()) return;
    // The texts break lines with CR LF; the box wants plain line feeds. Paths in them are
    // shown readably even where their names are not UTF-8.
    QString shown = shell::readableName(text);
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
