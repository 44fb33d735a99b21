// Media types on the main window: the accepted extensions and the open-files dialog.
#include <QFileDialog>

#include "app/dialogs.h"
#include "app/errhandler.h"
#include "app/form1.h"
#include "catalogue/mediatypes.h"
#include "platform/settings/settings.h"

namespace zarvi {
namespace {

OpenFileDialog& dialogOverride() {
    static OpenFileDialog d;
    return d;
}

// "Wave" + "*.wav" -> "Wave (*.wav)"; the dialog separates patterns with blanks.
QString dialogFilter(const catalogue::OpenFilter& f) {
    QString patterns = f.pattern;
    patterns.replace(';', ' ');
    return f.description + " (" + patterns + ")";
}

} // namespace

void setOpenFileDialog(OpenFileDialog dialog) {
    dialogOverride() = std::move(dialog);
}

std::optional<OpenChoice> openFileDialog(QWidget* parent, const QStringList& filters, int index,
                                         const QString& folder) {
    if (dialogOverride()) return dialogOverride()(parent, filters, index, folder);
    QFileDialog dialog(parent, QString(), folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // An index of 0 (nothing chosen yet) opens on the first filter.
    dialog.selectNameFilter(filters.value(std::max(index, 1) - 1));
    // The dialog runs its own event loop; a path handed over meanwhile is opened after it
    // (Form1::deferWhileYielding).
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return OpenChoice{dialog.selectedFiles().first(),
                      int(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

void Form1::GetExtensions() {
    reportingFailures(this, [this] { context_->setExtensionList(catalogue::GetExtensions()); });
}

void Form1::Apri() {
    reportingFailures(this, [this] {
        if (ExtensionList().isEmpty())
            throw Failure("No media type is enabled in the preferences, so the dialog has no "
                          "preferred types to offer",
                          5);
        QStringList filters;
        for (const catalogue::OpenFilter& f : catalogue::openFilters(ExtensionList()))
            filters << dialogFilter(f);
        const int index = int(settings::readNumber("Options", "FilterIndex", 0));
        const std::optional<OpenChoice> choice =
            openFileDialog(this, filters, index, CurrentFolder());
        if (!choice) return;
        settings::write("Options", "FilterIndex", QString::number(choice->filterIndex));
        NewFileOrFolder(choice->path); // as the dialog gave it: names may end in blanks
    });
}

void Form1::mnuNew_Click() {
    Apri();
}

} // namespace zarvi
