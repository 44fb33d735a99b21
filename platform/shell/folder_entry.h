#pragma once
// "Browse with Zarvi" for folders: a desktop entry in the user's applications folder that
// claims folders, so that file managers list Zarvi in the Open With menu of a folder. It never
// becomes what opens folders: before the entry is written the current default is pinned in the
// user's mimeapps.list (when the user has set none), and removing the entry removes that pin.
// Where nothing else opens folders (no file manager, no default to pin), the entry claims no
// type at all and the file managers' own folder actions (Thunar's) are the way in. The entry
// stays until it is removed; nothing expires on its own.

#include <QString>

namespace zarvi::shell {

inline constexpr const char* kFolderEntryId = "zarvi-folder.desktop";

// $XDG_DATA_HOME/applications/zarvi-folder.desktop (default ~/.local/share/...).
QString folderEntryPath();

// The Exec value: `program` quoted as the Desktop Entry rules ask, then " %f". Empty when the
// program cannot be written there: a relative path, or one holding "=", "%" or a line break.
QString folderEntryExec(const QString& program);

// Whether the entry exists (a regular file at folderEntryPath()).
bool folderEntryInstalled();

// Pins the folder default, writes the entry for `program` atomically (the file is replaced
// whole, never left half-written) and refreshes the applications folder's MIME cache with
// update-desktop-database when it is installed, then adds the Thunar custom action. Writing
// it again keeps the pin of the first write. False when the entry could not be written; a pin
// made for it is then taken back.
bool installFolderEntry(const QString& program);

// Removes the Thunar action, the entry and the pin it made (when the user has not changed it
// since), and refreshes the MIME cache. False when the entry is still there.
bool removeFolderEntry();

} // namespace zarvi::shell
