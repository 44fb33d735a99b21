#pragma once
// The two links to Zarvi's makers: the web page and a mail to them, each handed to the
// desktop's handler. When none can be started, a warning says so and the address goes to the
// clipboard, to be pasted by hand.

#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

namespace zarvi::about {

// Shows a modal box over `owner` (the main window's message boxes, which tests record).
using ShowMessage =
    std::function<void(QWidget* owner, QMessageBox::Icon icon, const QString& text)>;

// Opens the web page in the desktop's browser; `owner` owns the warning.
void OpenWebPage(QWidget* owner, const ShowMessage& show);

// Starts the desktop's mail program on a mail to the makers; the window active at the call
// owns the warning.
void WriteMail(const ShowMessage& show);

} // namespace zarvi::about
