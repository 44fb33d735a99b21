#pragma once
// The MIME cache of a folder of desktop entries (mimeinfo.cache), which the desktop reads to
// offer a program for a type. A section that adds or removes an entry refreshes it, so that
// no stale cache names an entry that is gone.

#include <string>

namespace zarvi::inf {

// Runs update-desktop-database on `folder` and waits for it (a bounded time). Nothing happens
// when the tool is not installed; false when it ran and failed or did not end in time.
bool refreshDesktopCache(const std::string& folder);

} // namespace zarvi::inf
