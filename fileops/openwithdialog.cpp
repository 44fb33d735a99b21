#include "fileops/openwithdialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarvi::fileops {
namespace {

constexpr int kIdRole = Qt::UserRole;

QIcon iconFor(const QString& name) {
    if (name.isEmpty()) return QIcon::fromTheme("application-x-executable");
    if (name.startsWith('/')) return QIcon(name);
    return QIcon::fromTheme(name, QIcon::fromTheme("application-x-executable"));
}

} // namespace

OpenWithDialog::OpenWithDialog(const QString& file, const QList<shell::AppChoice>& apps,
                               QWidget* parent)
    : QDialog(parent) {
    setObjectName("OpenWithDialog");
    setWindowTitle("Open With");
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(
        QString("Choose the program to open \"%1\":").arg(QFileInfo(file).fileName()), this);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);

    list_ = new QListWidget(this);
    list_->setObjectName("lstPrograms");
    list_->setIconSize(QSize(24, 24));
    for (const shell::AppChoice& app : apps) {
        auto* item = new QListWidgetItem(iconFor(app.iconName), app.name, list_);
        item->setData(kIdRole, app.id);
    }
    if (list_->count() > 0) list_->setCurrentRow(0);
    layout->addWidget(list_);

    auto* commandLabel = new QLabel("&Other program (command line):", this);
    command_ = new QLineEdit(this);
    command_->setObjectName("txtCommand");
    commandLabel->setBuddy(command_);
    layout->addWidget(commandLabel);
    layout->addWidget(command_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText("&Open");
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // Typing a command means the command is what runs.
    connect(command_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.isEmpty()) list_->clearSelection();
    });
    auto updateOk = [this, ok] {
        ok->setEnabled(!command_->text().trimmed().isEmpty() || !list_->selectedItems().isEmpty());
    };
    connect(command_, &QLineEdit::textChanged, this, updateOk);
    connect(list_, &QListWidget::itemSelectionChanged, this, updateOk);
    updateOk();
    resize(380, 420);
}

QString OpenWithDialog::chosenId() const {
    if (!command_->text().trimmed().isEmpty()) return {};
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(kIdRole).toString();
}

QString OpenWithDialog::customCommand() const {
    return command_->text().trimmed();
}

int chooseAndOpen(const QString& file, QWidget* parent) {
    OpenWithDialog dialog(file, shell::applicationsFor(file), parent);
    if (dialog.exec() != QDialog::Accepted) return shell::kStarted;
    const QString id = dialog.chosenId();
    if (!id.isEmpty()) return shell::launchApplication(id, file);
    return shell::launchCommandLine(dialog.customCommand(), file);
}

} // namespace zarvi::fileops
