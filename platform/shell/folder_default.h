#pragma once
// The user's default application for folders ("inode/directory"), as the freedesktop
// association files and GIO see it. Zarvi's folder entry claims folders so that file managers
// offer it in their Open With menu; these calls keep it from also becoming what opens folders.

#include <QString>

namespace zarvi::shell {

inline constexpr const char* kFolderType = "inode/directory";

// $XDG_CONFIG_HOME/mimeapps.list (default ~/.config/mimeapps.list).
QString userMimeAppsPath();

// The default for folders written in the user's mimeapps.list, empty when none is set there.
QString userFolderDefault();

// The application that opens folders now, by its desktop id, never `excludedId`: when GIO's
// default is `excludedId`, the first other application registered for folders. Empty when
// there is none.
QString currentFolderDefault(const QString& excludedId);

// Writes `appId` as the user's default for folders when the user's mimeapps.list sets none.
// Other groups, keys and comments of the file are kept; the file is replaced atomically.
enum class PinResult { Pinned, AlreadySet, Failed };
PinResult pinFolderDefault(const QString& appId);

// Removes the user's default for folders when it is still `appId` (what an earlier pin wrote);
// a default the user has changed since is left alone. False when the file could not be written.
bool unpinFolderDefault(const QString& appId);

} // namespace zarvi::shell
