#pragma once
// The questions the file commands ask: the target dialog, the rename box, yes-or-no
// confirmations and the details box. Each can be replaced, so tests answer them.

#include <QString>
#include <functional>
#include <optional>

class QMessageBox;
class QWidget;

namespace zarvi::fileops {

struct Prompts {
    // The save dialog titled `title`, opening in `folder` with `path` filled in (the folder
    // part of `path` is used when `folder` is empty). The chosen full path, or empty.
    std::function<std::optional<QString>(QWidget* parent, const QString& title,
                                         const QString& folder, const QString& path)>
        saveTarget;
    // A one-line input box; empty when cancelled.
    std::function<std::optional<QString>(QWidget* parent, const QString& title,
                                         const QString& prompt, const QString& text)>
        inputText;
    // A question with Yes and Cancel; `accept` is the caption of the Yes button. Yes gives true.
    // Enter answers Yes when `acceptIsDefault` (a step that can be undone), else Cancel.
    std::function<bool(QWidget* parent, const QString& question, const QString& accept,
                       bool acceptIsDefault)>
        confirm;
    // The information box with its own title.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> information;
};

// The real confirmation box, not yet shown, and whether it was answered Yes.
QMessageBox* confirmationBox(QWidget* parent, const QString& question, const QString& accept,
                             bool acceptIsDefault);
bool confirmed(const QMessageBox& box);

// The prompts in use (the real dialogs unless a test replaced them).
const Prompts& prompts();

// Replaces the prompts that `replacement` sets; an unset member keeps the real dialog.
void setPrompts(const Prompts& replacement);

} // namespace zarvi::fileops
