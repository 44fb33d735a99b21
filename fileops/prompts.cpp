#include "fileops/prompts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace zarvi::fileops {
namespace {

std::optional<QString> realSaveTarget(QWidget* parent, const QString& title, const QString& folder,
                                      const QString& path) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("All files (*)"));
    // Replacing an existing file is asked by the file operation itself, once.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QFileInfo file(path);
    dialog.setDirectory(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder
                                                                       : file.absolutePath());
    dialog.selectFile(file.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> realInputText(QWidget* parent, const QString& title, const QString& prompt,
                                     const QString& text) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, text, &ok);
    if (!ok) return std::nullopt;
    return answer;
}

bool realConfirm(QWidget* parent, const QString& question, const QString& accept) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Zarvi"), question, QMessageBox::NoButton,
                    parent);
    box.setObjectName(QStringLiteral("frmConfirm"));
    QPushButton* yes = box.addButton(accept, QMessageBox::YesRole);
    QPushButton* no = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void realInformation(QWidget* parent, const QString& title, const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Information, title, shown, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("frmDetails"));
    box.exec();
}

Prompts& current() {
    static Prompts p{realSaveTarget, realInputText, realConfirm, realInformation};
    return p;
}

} // namespace

const Prompts& prompts() {
    return current();
}

void setPrompts(const Prompts& r) {
    Prompts& p = current();
    p.saveTarget = r.saveTarget ? r.saveTarget : realSaveTarget;
    p.inputText = r.inputText ? r.inputText : realInputText;
    p.confirm = r.confirm ? r.confirm : realConfirm;
    p.information = r.information ? r.information : realInformation;
}

} // namespace zarvi::fileops
