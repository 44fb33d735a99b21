#include "fileops/undo.h"

namespace zarvi::fileops {

UndoRecord UndoRecord::trashed(const shell::TrashEntry& entry) {
    return {Kind::Trash, entry.original, entry.trashPath, entry};
}

UndoRecord UndoRecord::moved(const QString& from, const QString& to) {
    return {Kind::Move, from, to, {}};
}

UndoRecord UndoRecord::renamed(const QString& from, const QString& to) {
    return {Kind::Rename, from, to, {}};
}

shell::OpResult undo(const UndoRecord& r, shell::OpProgress& progress) {
    switch (r.kind) {
    case UndoRecord::Kind::Trash:
        return shell::restoreFromTrash(r.trash);
    case UndoRecord::Kind::Move:
        return shell::moveFile(r.to, r.from, shell::Overwrite::Refuse, &progress);
    case UndoRecord::Kind::Rename:
        return shell::renameFile(r.to, r.from);
    case UndoRecord::Kind::None:
        break;
    }
    return {};
}

} // namespace zarvi::fileops
