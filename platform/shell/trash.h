#pragma once
// The freedesktop trash: files go to the home trash ($XDG_DATA_HOME/Trash) when they live on
// its file system, else to the trash at the top of their own file system ($topdir/.Trash/$uid
// when an administrator prepared it, otherwise $topdir/.Trash-$uid). Each trashed file has its
// .trashinfo beside, so file managers list and restore it; a file is never copied into a trash.

#include <QString>

#include "platform/shell/file_ops.h"

namespace zarvi::shell {

struct TrashEntry {
    QString original;  // where the file was
    QString trashPath; // the file inside the trash's "files" folder
    QString infoPath;  // its .trashinfo
};

struct TrashResult {
    OpResult result;
    TrashEntry entry; // filled when the result is ok
};

// The home trash folder (holding "files" and "info").
QString homeTrash();

// The trash folder a file on this path goes to, created when missing (empty and `error` set when
// no trash can be had on its file system).
QString trashFor(const QString& path, int* error = nullptr);

TrashResult moveToTrash(const QString& path);

// Puts a trashed file back where it was (never over a file that took its place meanwhile) and
// removes its .trashinfo.
OpResult restoreFromTrash(const TrashEntry& entry);

// The percent-encoded form of a path for the info file's "Path=" line; "/" stays as it is.
QByteArray trashInfoPath(const QByteArray& path);

} // namespace zarvi::shell
