#pragma once
// The recently browsed folders, newest first, kept only in the settings store: keys "1" to
// "9" of section "Recent File List". The list ends at the first missing or empty key.

#include <QString>
#include <QStringList>

namespace zarvi::catalogue {

inline constexpr int kRecentFolderCount = 9;

// The stored entries in order, up to the first missing or empty one.
QStringList storedRecentFolders();

// The list after browsing `current`: `current` first, then the stored entries without any
// that equal it (exactly: folders differing in case are different folders), at most nine.
// An empty `current` leaves the list as it is.
QStringList recentFoldersAfter(const QStringList& stored, const QString& current);

// Records `current` as the most recent folder. Keys after the last one written keep their
// values (the list never shrinks).
void recordRecentFolder(const QString& current);

// The longest folder path a menu caption shows whole, in characters.
inline constexpr int kRecentCaptionChars = 64;

// The File menu caption of entry `number`: "&" and the digit (the access key), a space and the
// folder, whose middle gives way to "..." when it is longer than kRecentCaptionChars. An "&"
// in the path is doubled, so it is shown and not taken as an access key. The caption is for
// the eye only: the click reads the whole path from the store.
QString recentFolderCaption(int number, const QString& folder);

// Stored entry `number` (1 to 9); empty when there is none.
QString recentFolder(int number);

} // namespace zarvi::catalogue
