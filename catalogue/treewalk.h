#pragma once
// The listing behind scanFolder: folders are read by helper threads at once (the caller
// waits, reports progress and looks for a cancel), each folder's finds are sorted where they
// were read, and the sorted lists are merged along the tree at the end.

#include "catalogue/folderscan.h"
#include "catalogue/pathlist.h"

namespace zarvi::catalogue {

class ExtensionMatcher;

// Lists `root` (bytes, no trailing slash) and, when `recursive`, every folder below it.
// `threads` 0 reads on the calling thread alone (and a cancel is seen only between phases).
PathList walkTree(const std::string& root, const ExtensionMatcher& matcher, bool recursive,
                  int threads, const ScanProgress& progress, ScanStats* stats,
                  const ScanCancel* cancel = nullptr);

} // namespace zarvi::catalogue
