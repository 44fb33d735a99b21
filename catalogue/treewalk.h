#pragma once
// The recursive listing behind scanFolder: folders are read by a few threads at once (the
// caller waits and reports progress), each folder's finds are sorted where they were read,
// and the sorted lists are merged along the tree at the end.

#include <QStringList>

#include "catalogue/folderscan.h"

namespace zarvi::catalogue {

class ExtensionMatcher;

// Lists `root` (bytes, no trailing slash) and, when `recursive`, every folder below it.
// `threads` 0 reads on the calling thread alone.
QStringList walkTree(const std::string& root, const ExtensionMatcher& matcher, bool recursive,
                     int threads, const ScanProgress& progress, ScanStats* stats);

} // namespace zarvi::catalogue
