#include "app/question_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarvi {

std::optional<int> askLocationQuestion(QWidget* parent, const shell::QuestionRequest& request) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmLocationQuestion"));
    dialog.setWindowTitle(request.location);
    auto* layout = new QVBoxLayout(&dialog);
    // The first line is the gist, the rest the details, as the desktop's dialogs show them.
    const qsizetype newline = request.message.indexOf(u'\n');
    auto* gist = new QLabel(request.message.left(newline), &dialog);
    gist->setObjectName(QStringLiteral("lblQuestion"));
    QFont bold = gist->font();
    bold.setBold(true);
    gist->setFont(bold);
    auto* details =
        new QLabel(newline < 0 ? QString() : request.message.mid(newline + 1).trimmed(), &dialog);
    details->setObjectName(QStringLiteral("lblDetails"));
    for (QLabel* label : {gist, details}) {
        label->setTextFormat(Qt::PlainText); // a server's words, never markup
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
    }
    details->setVisible(!details->text().isEmpty());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    layout->addLayout(buttons);
    // The first choice stands last, where a dialog's usual answer is; none is the default, so
    // Enter never accepts what the user has not read.
    for (qsizetype i = request.choices.size() - 1; i >= 0; --i) {
        auto* button = new QPushButton(request.choices.at(i), &dialog);
        button->setObjectName(QStringLiteral("cmdChoice%1").arg(i));
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, &dialog,
                         [&dialog, i] { dialog.done(int(i) + 1); });
        buttons->addWidget(button);
    }
    const int result = dialog.exec();
    if (result <= 0) return std::nullopt;
    return result - 1;
}

} // namespace zarvi
