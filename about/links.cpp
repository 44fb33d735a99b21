#include "about/links.h"

#include <QApplication>
#include <QClipboard>

#include "about/product.h"
#include "platform/shell/launch.h"

namespace zarvi::about {
namespace {

void copyToClipboard(const QString& text) {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

} // namespace

void OpenWebPage(QWidget* owner, const ShowMessage& show) {
    const QString address = kWebPage;
    if (shell::started(shell::openUri(address))) return;
    show(owner, QMessageBox::Warning,
         QStringLiteral("Cannot start Browser. The following URL will be copied to "
                        "Clipboard:\r\n\r\n") +
             address +
             QStringLiteral("\r\n\r\nPlease run your Internet Browser manually then paste text in "
                            "the Address field."));
    copyToClipboard(address);
}

void WriteMail(const ShowMessage& show) {
    QWidget* owner = QApplication::activeWindow();
    const QString address = kMailAddress;
    if (shell::started(shell::openUri(mailTarget()))) return;
    show(owner, QMessageBox::Warning,
         QStringLiteral("Cannot start Mail program. The following E-mail address will be copied "
                        "to Clipboard:\r\n\r\n") +
             address +
             QStringLiteral("\r\n\r\nPlease run your Mail program manually then paste text in the "
                            "Address field."));
    // The address, not the mailto target: it goes into a mail program's address field.
    copyToClipboard(address);
}

} // namespace zarvi::about
