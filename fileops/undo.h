#pragma once
// The last file operation of this run that can be taken back: a delete to the trash, a move or
// a rename.

#include <QString>

#include "platform/shell/file_ops.h"
#include "platform/shell/trash.h"

namespace zarvi::fileops {

struct UndoRecord {
    enum class Kind { None, Trash, Move, Rename };
    Kind kind = Kind::None;
    QString from; // where the file was before the operation
    QString to;   // where it is now (the trash entry's file for a delete)
    shell::TrashEntry trash;

    bool empty() const { return kind == Kind::None; }
    static UndoRecord trashed(const shell::TrashEntry& entry);
    static UndoRecord moved(const QString& from, const QString& to);
    static UndoRecord renamed(const QString& from, const QString& to);
};

// Puts the file back at `record.from`; never replaces a file that took its place.
shell::OpResult undo(const UndoRecord& record, shell::OpProgress& progress);

} // namespace zarvi::fileops
