#include "app/password_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zarvi {

std::optional<shell::Credentials> askLocationPassword(QWidget* parent,
                                                      const shell::PasswordRequest& request) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmLocationPassword"));
    dialog.setWindowTitle(QStringLiteral("Connect to ") + request.location);
    auto* layout = new QVBoxLayout(&dialog);
    QString said = request.message.isEmpty() ? request.location : request.message;
    if (request.again) said = QStringLiteral("The server refused the answer. ") + said;
    auto* message = new QLabel(said, &dialog);
    message->setWordWrap(true);
    layout->addWidget(message);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto* user = new QLineEdit(request.user, &dialog);
    user->setObjectName(QStringLiteral("txtUser"));
    if (request.needsUser) form->addRow(QStringLiteral("&User name:"), user);
    auto* domain = new QLineEdit(request.domain, &dialog);
    domain->setObjectName(QStringLiteral("txtDomain"));
    if (request.needsDomain) form->addRow(QStringLiteral("&Domain:"), domain);
    auto* password = new QLineEdit(&dialog);
    password->setObjectName(QStringLiteral("txtPassword"));
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("&Password:"), password);
    auto* remember = new QCheckBox(QStringLiteral("&Remember the password"), &dialog);
    remember->setObjectName(QStringLiteral("chkRemember"));
    if (request.canRemember)
        layout->addWidget(remember);
    else
        remember->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    (request.needsUser && request.user.isEmpty() ? user : password)->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    shell::Credentials answer{user->text(), domain->text(), password->text(),
                              request.canRemember && remember->isChecked()};
    password->clear();
    return answer;
}

} // namespace zarvi
