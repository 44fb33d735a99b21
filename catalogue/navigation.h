#pragma once
// Where a move through the file list lands. `last` is the list's last position (0 for an empty
// list or a single file); a move that would leave the list gives no position.

#include <QString>
#include <optional>

#include "catalogue/pathlist.h"

namespace zarvi::catalogue {

std::optional<int> nextIndex(int current, int last, bool wrapAround);
std::optional<int> previousIndex(int current, int last, bool wrapAround);
// Jump forward by the digit typed (character codes '1' to '9'); never wraps.
std::optional<int> jumpIndex(int current, int last, int characterCode);

// Tooltips of the next and previous buttons for the current position.
QString nextTip(const PathList& files, int current);
QString previousTip(const PathList& files, int current);

} // namespace zarvi::catalogue
