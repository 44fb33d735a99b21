// File chores on the current file: the details box, copy to, move to, rename, delete (to the
// trash or for good), copy its path, and undo of the last delete, move or rename of this run.
// A feature: it registers its commands and works through the window's public procedures.
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

#include "app/errhandler.h"
#include "app/features.h"
#include "app/form1.h"
#include "app/keymap.h"
#include "app/messages.h"
#include "fileops/details.h"
#include "fileops/details_tags.h"
#include "fileops/names.h"
#include "fileops/progress.h"
#include "fileops/prompts.h"
#include "fileops/undo.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"
#include "platform/shell/file_facts.h"
#include "platform/shell/file_ops.h"
#include "platform/shell/local_name.h"
#include "platform/shell/trash.h"

namespace zarvi {
namespace {

const QString kTwoLines = QStringLiteral("\r\n\r\n");
constexpr int kTagsWaitMs = 500;

// A name as the prompts and the details show it: a byte that is not UTF-8 reads as the
// character it would be, a line break as its symbol.
QString shownName(const QString& path) {
    return shell::readableLine(shell::displayName(path));
}

QString quoted(const QString& path) {
    return u'\'' + shownName(path) + u'\'';
}

QString folderOf(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    return folder.size() > 1 && folder.endsWith(u'/') ? folder.chopped(1) : folder;
}

class FileOps : public QObject {
public:
    explicit FileOps(Form1& form) : QObject(&form), form(form) {}

    void GetDetails();
    void SalvaConNome();
    void Muovi();
    void RinominaInizio();
    void Rinomina(const QString& NuovoNome);
    void Cancella(bool Cestino);
    void mnuCopy_Click();
    void mnuUndo_Click();

private:
    const QString& current() const { return form.context()->CurrentFile(); }
    std::optional<QString> askTarget(const QString& key, const QString& title);
    bool transfer(const QString& target, bool move); // false when cancelled or failed
    void remember(const fileops::UndoRecord& record);

    Form1& form;
    fileops::UndoRecord lastUndo_;
};

void FileOps::GetDetails() {
    if (current().trimmed().isEmpty()) return;
    reportingFailures(&form, [this] {
        const shell::FileFacts facts = shell::fileFacts(current());
        if (!facts.exists) throw Failure(QStringLiteral("File not found: ") + current(), 53);
        fileops::FileBlock file;
        file.displayName = shownName(current());
        file.folder = shell::readableLine(form.SuonoDir());
        file.size = facts.size;
        file.typeName = shell::typeName(current());
        file.readOnly = facts.readOnly;
        file.hidden = facts.hidden;
        file.modified = facts.modified;
        const fileops::DeviceItems device =
            fileops::queryDevice([](const QString& command, QString* reply, int capacity) {
                return mci::send(command, reply, capacity);
            });
        // Tags are read as the file becomes current; a box opened at once waits a moment.
        form.awaitCurrentTags(kTagsWaitMs);
        fileops::prompts().information(&form, fileops::detailsTitle(file.displayName),
                                       fileops::withTagsBlock(fileops::detailsText(file, device),
                                                              form.context()->currentTags()));
    });
}

std::optional<QString> FileOps::askTarget(const QString& key, const QString& title) {
    const QString folder = settings::read(QStringLiteral("Options"), key);
    const std::optional<QString> chosen = fileops::prompts().saveTarget(
        &form, title, folder, form.context()->FileList().value(form.context()->CurrentIndex()));
    if (!chosen || chosen->trimmed().isEmpty()) return std::nullopt;
    const QString target = chosen->trimmed();
    settings::write(QStringLiteral("Options"), key, folderOf(target));
    return target;
}

bool FileOps::transfer(const QString& target, bool move) {
    const QString source = current();
    shell::Overwrite overwrite = shell::Overwrite::Refuse;
    if (shell::pathExists(target) && !shell::sameFile(source, target)) {
        const QString question = quoted(target) + QStringLiteral(" already exists in ") +
                                 folderOf(target) + QStringLiteral(".") + kTwoLines +
                                 QStringLiteral("Replace it with ") + quoted(source) +
                                 QStringLiteral(" from ") + folderOf(source) + QStringLiteral("?");
        if (!fileops::prompts().confirm(&form, question, QStringLiteral("Replace"), false))
            return false;
        overwrite = shell::Overwrite::Replace;
    }
    const QString verb = move ? QStringLiteral("Moving ") : QStringLiteral("Copying ");
    const shell::OpResult result = fileops::runWithProgress(
        &form, move ? QStringLiteral("Move to") : QStringLiteral("Copy to"),
        verb + quoted(source) + QStringLiteral(" to ") + folderOf(target),
        [&](shell::OpProgress& progress) {
            return move ? shell::moveFile(source, target, overwrite, &progress)
                        : shell::copyFile(source, target, overwrite, &progress);
        });
    if (result.cancelled()) return false;
    if (!result.ok()) {
        warn(&form, (move ? QStringLiteral("Cannot move ") : QStringLiteral("Cannot copy ")) +
                        source + QStringLiteral(" to ") + target + QStringLiteral(".") + kTwoLines +
                        result.text);
        return false;
    }
    return true;
}

void FileOps::SalvaConNome() {
    if (current().isEmpty()) return;
    const std::optional<QString> target = askTarget(QStringLiteral("CopyTo"), "Copy to");
    if (!target) return;
    transfer(*target, false);
}

void FileOps::Muovi() {
    if (current().isEmpty()) return;
    const std::optional<QString> target = askTarget(QStringLiteral("MoveTo"), "Move to");
    if (!target) return;
    const QString source = current();
    form.MCIclose();
    if (transfer(*target, true)) remember(fileops::UndoRecord::moved(source, *target));
    form.Aggiorna();
}

void FileOps::RinominaInizio() {
    if (current().isEmpty()) return;
    reportingFailures(&form, [this] {
        // A hidden file offers no name to start from, as a listing of normal files gives none.
        QString name = shell::displayName(current());
        if (name.startsWith(u'.')) name.clear();
        const QString shown = shell::readableLine(name);
        const std::optional<QString> answer = fileops::prompts().inputText(
            &form, QStringLiteral("Rename"), QStringLiteral("Rename '") + shown + "' to:", shown);
        if (!answer || answer->isEmpty()) return;
        // The name as shown, left as it was, keeps the bytes it stands for.
        Rinomina(*answer == shown ? name : *answer);
    });
}

void FileOps::Rinomina(const QString& NuovoNome) {
    if (NuovoNome.isEmpty()) return;
    reportingFailures(&form, [&] {
        const QString source = current();
        const QString target = form.SuonoDir() + u'/' + NuovoNome;
        if (target == source) return;
        const QString cannot = QStringLiteral("Cannot rename ") + quoted(source) +
                               QStringLiteral(" to '") + NuovoNome + QStringLiteral("'.") +
                               kTwoLines;
        // Refused names leave the device playing: nothing was about to change.
        QString refusal = fileops::nameRefusal(NuovoNome);
        if (refusal.isEmpty() && shell::pathExists(target) && !shell::sameFile(source, target))
            refusal = QStringLiteral("A file with that name already exists in this folder.");
        if (!refusal.isEmpty()) {
            warn(&form, cannot + refusal);
            return;
        }
        form.MCIclose();
        const shell::OpResult result = shell::renameFile(source, target);
        if (result.ok())
            remember(fileops::UndoRecord::renamed(source, target));
        else
            warn(&form, cannot + result.text);
        form.Aggiorna();
        form.Suona();
    });
}

void FileOps::Cancella(bool Cestino) {
    if (current().isEmpty()) return;
    const QString file = current();
    form.MCIclose();
    const QString question =
        Cestino
            ? QStringLiteral("Move ") + quoted(file) + QStringLiteral(" to the trash?")
            : QStringLiteral("Permanently delete ") + quoted(file) + QStringLiteral("?") +
                  kTwoLines + QStringLiteral("It will not go to the trash and cannot be undone.");
    // The trash can be undone, so Enter confirms it; a delete for good waits for a click.
    if (fileops::prompts().confirm(
            &form, question, Cestino ? QStringLiteral("Move to Trash") : QStringLiteral("Delete"),
            Cestino)) {
        if (Cestino) {
            const shell::TrashResult trashed = shell::moveToTrash(file);
            if (trashed.result.ok())
                remember(fileops::UndoRecord::trashed(trashed.entry));
            else
                warn(&form, QStringLiteral("Cannot move ") + file +
                                QStringLiteral(" to the trash.") + kTwoLines + trashed.result.text);
        } else if (const shell::OpResult result = shell::deleteFile(file); !result.ok()) {
            warn(&form, QStringLiteral("Cannot delete ") + file + QStringLiteral(".") + kTwoLines +
                            result.text);
        } else if (lastUndo_.to == file) {
            remember({}); // the file that undo would have put back is gone for good
        }
    }
    form.Aggiorna();
    form.Suona();
}

void FileOps::mnuCopy_Click() {
    if (current().isEmpty()) return;
    reportingFailures(&form, [this] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setMimeData(shell::pathForClipboard(current()));
    });
}

void FileOps::remember(const fileops::UndoRecord& record) {
    lastUndo_ = record;
    form.commands().setAvailable(QStringLiteral("mnuUndo"), !lastUndo_.empty());
}

void FileOps::mnuUndo_Click() {
    if (lastUndo_.empty()) return;
    const fileops::UndoRecord record = lastUndo_;
    form.MCIclose();
    const shell::OpResult result = fileops::runWithProgress(
        &form, QStringLiteral("Undo"), QStringLiteral("Putting back ") + quoted(record.from),
        [&](shell::OpProgress& progress) { return fileops::undo(record, progress); });
    if (result.ok()) {
        remember({});
    } else if (!result.cancelled()) {
        warn(&form, QStringLiteral("Cannot put ") + quoted(record.from) +
                        QStringLiteral(" back to ") + record.from + QStringLiteral(".") +
                        kTwoLines + result.text);
    }
    form.Aggiorna();
}

} // namespace

void installFileOperations(Form1& form) {
    auto* ops = new FileOps(form);
    CommandRegistry& c = form.commands();
    c.registerCommand("details", [ops] { ops->GetDetails(); });
    c.registerCommand("mnuDetails", [ops] { ops->GetDetails(); });
    c.registerCommand("copyto", [ops] { ops->SalvaConNome(); });
    c.registerCommand("mnuCopyFile", [ops] { ops->SalvaConNome(); });
    c.registerCommand("moveto", [ops] { ops->Muovi(); });
    c.registerCommand("mnuMove", [ops] { ops->Muovi(); });
    c.registerCommand("mnuRename", [ops] { ops->RinominaInizio(); });
    c.registerCommand("mnuCopy", [ops] { ops->mnuCopy_Click(); });
    // The Delete key runs this too: Shift held at that moment deletes for good.
    c.registerCommand("mnuDelete", [ops] { ops->Cancella(!IsKeyDown(Qt::ShiftModifier)); });
    c.registerCommand("mnuUndo", [ops] { ops->mnuUndo_Click(); });
    c.setAvailable("mnuUndo", false);
}

} // namespace zarvi
