#pragma once
// The file dialogs of the main window, replaceable so that tests can answer them.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace zarvi {

struct OpenChoice {
    QString path;
    int filterIndex = 1; // 1-based, as the settings store it
};

// Shows an open-file dialog with `filters` ("Description (*.a *.b)"), the 1-based filter
// `index` selected, in `folder`. Empty when cancelled.
using OpenFileDialog = std::function<std::optional<OpenChoice>(
    QWidget* parent, const QStringList& filters, int index, const QString& folder)>;

std::optional<OpenChoice> openFileDialog(QWidget* parent, const QStringList& filters, int index,
                                         const QString& folder);
void setOpenFileDialog(OpenFileDialog dialog); // an empty function restores the real dialog

} // namespace zarvi
