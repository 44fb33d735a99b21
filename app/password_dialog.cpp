#include "app/password_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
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
    message->setObjectName(QStringLiteral("lblMessage"));
    message->setTextFormat(Qt::PlainText); // a server's words, never markup
    message->setWordWrap(true);
    layout->addWidget(message);
    // Where the server lets anyone in, the user may go in without an account.
    auto* anonymous = new QRadioButton(QStringLiteral("Connect &anonymously"), &dialog);
    anonymous->setObjectName(QStringLiteral("optAnonymous"));
    auto* registered = new QRadioButton(QStringLiteral("Connect as u&ser:"), &dialog);
    registered->setObjectName(QStringLiteral("optUser"));
    registered->setChecked(true);
    if (request.canBeAnonymous) {
        layout->addWidget(anonymous);
        layout->addWidget(registered);
    } else {
        anonymous->hide();
        registered->hide();
    }
    auto* account = new QWidget(&dialog);
    auto* form = new QFormLayout(account);
    form->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(account);
    QObject::connect(registered, &QRadioButton::toggled, account, &QWidget::setEnabled);
    auto* user = new QLineEdit(request.user, &dialog);
    user->setObjectName(QStringLiteral("txtUser"));
    // A field not asked for is hidden: left out of the form it would still show.
    if (request.needsUser)
        form->addRow(QStringLiteral("&User name:"), user);
    else
        user->hide();
    auto* domain = new QLineEdit(request.domain, &dialog);
    domain->setObjectName(QStringLiteral("txtDomain"));
    if (request.needsDomain)
        form->addRow(QStringLiteral("&Domain:"), domain);
    else
        domain->hide();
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
    QObject::connect(registered, &QRadioButton::toggled, remember, &QWidget::setEnabled);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    (request.needsUser && request.user.isEmpty() ? user : password)->setFocus();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    shell::Credentials answer{user->text(), domain->text(), password->text(),
                              request.canRemember && remember->isChecked(),
                              request.canBeAnonymous && anonymous->isChecked()};
    if (answer.anonymous) answer.password.clear();
    password->clear();
    return answer;
}

} // namespace zarvi
