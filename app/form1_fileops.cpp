// File chores on the current file: the details box, copy to, move to, rename, delete (to the
// trash or for good), copy its path, and undo of the last delete, move or rename.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>

#include "app/commandset.h"
#include "app/errhandler.h"
#include "app/form1.h"
#include "app/messages.h"
#include "fileops/details.h"
#include "fileops/names.h"
#include "fileops/progress.h"
#include "fileops/prompts.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"
#include "platform/shell/file_facts.h"
#include "platform/shell/file_ops.h"
#include "platform/shell/trash.h"

namespace zarvi {
namespace {

const QString kTwoLines = QStringLiteral("\r\n\r\n");

QString quoted(const QString& path) {
    return u'\'' + shell::displayName(path) + u'\'';
}

QString folderOf(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    return folder.size() > 1 && folder.endsWith(u'/') ? folder.chopped(1) : folder;
}

} // namespace

void Form1::GetDetails() {
    if (CurrentFile.trimmed().isEmpty()) return;
    reportingFailures(this, [this] {
        const shell::FileFacts facts = shell::fileFacts(CurrentFile);
        if (!facts.exists) throw Failure(QStringLiteral("File not found: ") + CurrentFile, 53);
        fileops::FileBlock file;
        file.displayName = shell::displayName(CurrentFile);
        file.folder = SuonoDir();
        file.size = facts.size;
        file.typeName = shell::typeName(CurrentFile);
        file.readOnly = facts.readOnly;
        file.hidden = facts.hidden;
        file.modified = facts.modified;
        const fileops::DeviceItems device =
            fileops::queryDevice([](const QString& command, QString* reply, int capacity) {
                return mci::send(command, reply, capacity);
            });
        fileops::prompts().information(this, fileops::detailsTitle(file.displayName),
                                       fileops::detailsText(file, device));
    });
}

std::optional<QString> Form1::askTarget(const QString& key, const QString& title) {
    const QString folder = settings::read(QStringLiteral("Options"), key);
    const std::optional<QString> chosen =
        fileops::prompts().saveTarget(this, title, folder, FileList.value(CurrentIndex));
    if (!chosen || chosen->trimmed().isEmpty()) return std::nullopt;
    const QString target = chosen->trimmed();
    settings::write(QStringLiteral("Options"), key, folderOf(target));
    return target;
}

bool Form1::transfer(const QString& target, bool move) {
    const QString source = CurrentFile;
    shell::Overwrite overwrite = shell::Overwrite::Refuse;
    if (shell::pathExists(target) && !shell::sameFile(source, target)) {
        const QString question = quoted(target) + QStringLiteral(" already exists in ") +
                                 folderOf(target) + QStringLiteral(".") + kTwoLines +
                                 QStringLiteral("Replace it with ") + quoted(source) +
                                 QStringLiteral(" from ") + folderOf(source) + QStringLiteral("?");
        if (!fileops::prompts().confirm(this, question, QStringLiteral("Replace"))) return false;
        overwrite = shell::Overwrite::Replace;
    }
    const QString verb = move ? QStringLiteral("Moving ") : QStringLiteral("Copying ");
    const shell::OpResult result = fileops::runWithProgress(
        this, move ? QStringLiteral("Move to") : QStringLiteral("Copy to"),
        verb + quoted(source) + QStringLiteral(" to ") + folderOf(target),
        [&](shell::OpProgress& progress) {
            return move ? shell::moveFile(source, target, overwrite, &progress)
                        : shell::copyFile(source, target, overwrite, &progress);
        });
    if (result.cancelled()) return false;
    if (!result.ok()) {
        warn(this, (move ? QStringLiteral("Cannot move ") : QStringLiteral("Cannot copy ")) +
                       source + QStringLiteral(" to ") + target + QStringLiteral(".") + kTwoLines +
                       result.text);
        return false;
    }
    return true;
}

void Form1::SalvaConNome() {
    if (CurrentFile.isEmpty()) return;
    const std::optional<QString> target = askTarget(QStringLiteral("CopyTo"), "Copy to");
    if (!target) return;
    transfer(*target, false);
}

void Form1::Muovi() {
    if (CurrentFile.isEmpty()) return;
    const std::optional<QString> target = askTarget(QStringLiteral("MoveTo"), "Move to");
    if (!target) return;
    const QString source = CurrentFile;
    MCIclose();
    if (transfer(*target, true)) remember(fileops::UndoRecord::moved(source, *target));
    Aggiorna();
}

void Form1::RinominaInizio() {
    if (CurrentFile.isEmpty()) return;
    reportingFailures(this, [this] {
        // A hidden file offers no name to start from, as a listing of normal files gives none.
        QString name = shell::displayName(CurrentFile);
        if (name.startsWith(u'.')) name.clear();
        const std::optional<QString> answer = fileops::prompts().inputText(
            this, QStringLiteral("Rename"), QStringLiteral("Rename '") + name + "' to:", name);
        if (!answer || answer->isEmpty()) return;
        Rinomina(*answer);
    });
}

void Form1::Rinomina(const QString& NuovoNome) {
    if (NuovoNome.isEmpty()) return;
    reportingFailures(this, [&] {
        const QString source = CurrentFile;
        const QString target = SuonoDir() + u'/' + NuovoNome;
        if (target == source) return;
        const QString cannot = QStringLiteral("Cannot rename ") + quoted(source) +
                               QStringLiteral(" to '") + NuovoNome + QStringLiteral("'.") +
                               kTwoLines;
        // Refused names leave the device playing: nothing was about to change.
        QString refusal = fileops::nameRefusal(NuovoNome);
        if (refusal.isEmpty() && shell::pathExists(target) && !shell::sameFile(source, target))
            refusal = QStringLiteral("A file with that name already exists in this folder.");
        if (!refusal.isEmpty()) {
            warn(this, cannot + refusal);
            return;
        }
        MCIclose();
        const shell::OpResult result = shell::renameFile(source, target);
        if (result.ok())
            remember(fileops::UndoRecord::renamed(source, target));
        else
            warn(this, cannot + result.text);
        Aggiorna();
        Suona();
    });
}

void Form1::Cancella(bool Cestino) {
    if (CurrentFile.isEmpty()) return;
    const QString file = CurrentFile;
    MCIclose();
    const QString question =
        Cestino
            ? QStringLiteral("Move ") + quoted(file) + QStringLiteral(" to the trash?")
            : QStringLiteral("Permanently delete ") + quoted(file) + QStringLiteral("?") +
                  kTwoLines + QStringLiteral("It will not go to the trash and cannot be undone.");
    if (fileops::prompts().confirm(
            this, question, Cestino ? QStringLiteral("Move to Trash") : QStringLiteral("Delete"))) {
        if (Cestino) {
            const shell::TrashResult trashed = shell::moveToTrash(file);
            if (trashed.result.ok())
                remember(fileops::UndoRecord::trashed(trashed.entry));
            else
                warn(this, QStringLiteral("Cannot move ") + file +
                               QStringLiteral(" to the trash.") + kTwoLines + trashed.result.text);
        } else if (const shell::OpResult result = shell::deleteFile(file); !result.ok()) {
            warn(this, QStringLiteral("Cannot delete ") + file + QStringLiteral(".") + kTwoLines +
                           result.text);
        } else if (lastUndo_.to == file) {
            remember({}); // the file that undo would have put back is gone for good
        }
    }
    Aggiorna();
    Suona();
}

void Form1::mnuCopy_Click() {
    if (CurrentFile.isEmpty()) return;
    reportingFailures(this, [this] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(CurrentFile);
    });
}

void Form1::remember(const fileops::UndoRecord& record) {
    lastUndo_ = record;
    mnuUndo->setEnabled(!lastUndo_.empty());
}

void Form1::mnuUndo_Click() {
    if (lastUndo_.empty()) return;
    const fileops::UndoRecord record = lastUndo_;
    MCIclose();
    const shell::OpResult result = fileops::runWithProgress(
        this, QStringLiteral("Undo"), QStringLiteral("Putting back ") + quoted(record.from),
        [&](shell::OpProgress& progress) { return fileops::undo(record, progress); });
    if (result.ok()) {
        remember({});
    } else if (!result.cancelled()) {
        warn(this, QStringLiteral("Cannot put ") + quoted(record.from) +
                       QStringLiteral(" back to ") + record.from + QStringLiteral(".") + kTwoLines +
                       result.text);
    }
    // The list is built again; the file put back becomes the current one.
    const int remembered = CurrentIndex;
    Lista();
    const int at = int(FileList.indexOf(record.from));
    if (at >= 0)
        CurrentIndex = at;
    else if (remembered <= lastPosition())
        CurrentIndex = remembered;
    if (CurrentIndex < cmbWav->count()) cmbWav->setCurrentIndex(CurrentIndex);
    Suona();
}

void Form1::connectFileOps() {
    mnuUndo = new QAction(QStringLiteral("&Undo"), this);
    mnuUndo->setObjectName(QStringLiteral("mnuUndo"));
    mnuUndo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    mnuUndo->setEnabled(false);
    mnuEdit->insertAction(mnuCopyFile, mnuUndo);
    mnuEdit->insertSeparator(mnuCopyFile);

    connect(mnuUndo, &QAction::triggered, this, [this] { mnuUndo_Click(); });
    connect(mnuCopyFile, &QAction::triggered, this, [this] { SalvaConNome(); });
    connect(mnuMove, &QAction::triggered, this, [this] { Muovi(); });
    connect(mnuRename, &QAction::triggered, this, [this] { RinominaInizio(); });
    connect(mnuCopy, &QAction::triggered, this, [this] { mnuCopy_Click(); });
    connect(mnuDelete, &QAction::triggered, this, [this] {
        // Shift held at the moment of the click deletes for good.
        Cancella(!(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier));
    });
    connect(toolbarButton("copyto"), &QAction::triggered, this, [this] { SalvaConNome(); });
    connect(toolbarButton("moveto"), &QAction::triggered, this, [this] { Muovi(); });
    connect(toolbarButton("details"), &QAction::triggered, this, [this] { GetDetails(); });
}

} // namespace zarvi
