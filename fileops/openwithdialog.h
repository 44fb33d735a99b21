#pragma once
// Zarvi's own Open With chooser, for desktops without a portal that offers one: the
// applications registered for the file's type, and a line for a command of the user's own.

#include <QDialog>
#include <QList>

#include "platform/shell/launch.h"

class QLineEdit;
class QListWidget;

namespace zarvi::fileops {

class OpenWithDialog : public QDialog {
    Q_OBJECT
public:
    OpenWithDialog(const QString& file, const QList<shell::AppChoice>& apps,
                   QWidget* parent = nullptr);

    // After acceptance: the chosen application's id, or empty when a custom command was typed.
    QString chosenId() const;
    QString customCommand() const;

private:
    QListWidget* list_ = nullptr;
    QLineEdit* command_ = nullptr;
};

// Shows the chooser for `file` and starts what the user picked. Returns the shell's result
// (above 32 when started); kStarted as well when the user cancels, since nothing failed.
int chooseAndOpen(const QString& file, QWidget* parent);

} // namespace zarvi::fileops
