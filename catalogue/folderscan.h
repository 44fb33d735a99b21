#pragma once
// Turns a folder into the sorted list of its media files, optionally with every folder below
// it. Each folder is read once (one directory stream), whatever the number of extensions; a
// recursive scan reads several folders at once on helper threads (many more on a network or
// FUSE file system, where each read is a round trip) and returns when the whole tree is
// listed or the scan is cancelled.
//
// Recursion remembers every folder it has entered by device and inode, so a linked folder
// never leads into a loop; links to folders are followed only after the real tree has been
// walked, and only when their target has not been seen. A folder that cannot be read is
// skipped and the listing goes on.

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

#include "catalogue/pathlist.h"

namespace zarvi::catalogue {

struct ScanStats {
    qsizetype folders = 0;    // folders read
    qsizetype unreadable = 0; // folders skipped because they could not be opened
    bool cancelled = false;   // ended early by its ScanCancel
};

// Set (from the progress callback or any thread) to end a scan early: it returns within a few
// milliseconds with the files of the folders read until then, and reads still in flight end
// on their own.
using ScanCancel = std::atomic<bool>;

// Called on the calling thread now and then during a scan (every 10 ms while folders are read
// on helper threads), and once at its end, with the number of files found so far.
using ScanProgress = std::function<void(qsizetype found)>;

// Full paths (folder + "/" + name) of the entries of `folder` (and below when `recursive`)
// whose names match "*." + an extension, without regard to case. Directory entries and
// special files (pipes, sockets, devices) are skipped; a name matching two entries is listed
// twice. Sorted ascending without regard to case, ties in byte order. With `cancel`, even a
// single folder is read on a helper thread, so the caller never waits on a read.
PathList scanFolder(const QString& folder, const QStringList& extensions, bool recursive,
                    const ScanProgress& progress = {}, ScanStats* stats = nullptr,
                    const ScanCancel* cancel = nullptr);

// True when `folder` directly holds an entry of any kind matching one of the extensions.
bool holdsMatch(const QString& folder, const QStringList& extensions);

// The sub-folders of `folder` (links to folders included) as full paths, sorted without
// regard to case.
QStringList subFolders(const QString& folder);

} // namespace zarvi::catalogue
