#include "fileops/prompts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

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

bool realConfirm(QWidget* parent, const QString& question, const QString& accept,
                 bool acceptIsDefault) {
    std::unique_ptr<QMessageBox> box(confirmationBox(parent, question, accept, acceptIsDefault));
    box->exec();
    return confirmed(*box);
}

} // namespace

QMessageBox* confirmationBox(QWidget* parent, const QString& question, const QString& accept,
                             bool acceptIsDefault) {
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Zarvi"), question,
                                QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("frmConfirm"));
    QPushButton* yes = box->addButton(accept, QMessageBox::YesRole);
    QPushButton* no = box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(acceptIsDefault ? yes : no);
    box->setEscapeButton(no);
    return box;
}

bool confirmed(const QMessageBox& box) {
    QAbstractButton* clicked = box.clickedButton();
    return clicked && box.buttonRole(clicked) == QMessageBox::YesRole;
}

namespace {

// Lines of "label, tabs, value" shown as a two-column table: a label's tabs were counted for
// one font's tab stops, and the box's own stops would scatter the values over two columns.
QString asTable(const QString& text) {
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        const qsizetype tab = line.indexOf(u'\t');
        const QString label = tab < 0 ? line : line.left(tab);
        const QString value = tab < 0 ? QString() : line.mid(tab).remove(0, 1);
        html += QStringLiteral("<tr><td style=\"padding-right:12px\">") +
                (label.isEmpty() ? QStringLiteral("&nbsp;") : label.toHtmlEscaped()) +
                QStringLiteral("</td><td>") + QString(value).remove(u'\t').toHtmlEscaped() +
                QStringLiteral("</td></tr>");
    }
    return html + QStringLiteral("</table>");
}

void realInformation(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Information, title, asTable(text.trimmed()), QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("frmDetails"));
    box.setTextFormat(Qt::RichText);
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
