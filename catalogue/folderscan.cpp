#include "catalogue/folderscan.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/direntries.h"
#include "catalogue/extensionmatcher.h"
#include "catalogue/folderpath.h"
#include "catalogue/treewalk.h"
#include "platform/shell/local_name.h"

namespace zarvi::catalogue {

namespace {

// Directory reads of different folders proceed in parallel in the kernel; past a few threads
// the gain is gone and a slow disk only gets more seeks. On a network file system a read is a
// round trip that costs no processor: many in flight hide the latency.
int helperThreads(const std::string& root) {
    constexpr unsigned kReadsInFlightRemote = 32;
    if (onRemoteFileSystem(root)) return int(kReadsInFlightRemote);
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

} // namespace

PathList scanFolder(const QString& folder, const QStringList& extensions, bool recursive,
                    const ScanProgress& progress, ScanStats* stats, const ScanCancel* cancel) {
    const ExtensionMatcher matcher(extensions);
    if (matcher.empty()) return {};
    const std::string root = localPath(folder);
    const int threads = recursive ? helperThreads(root) : cancel ? 1 : 0;
    return walkTree(root, matcher, recursive, threads, progress, stats, cancel);
}

bool holdsMatch(const QString& folder, const QStringList& extensions) {
    const ExtensionMatcher matcher(extensions);
    DirStream dir(localPath(folder));
    if (!dir || matcher.empty()) return false;
    std::string folded;
    while (const dirent* entry = dir.next()) {
        if (isDotOrDotDot(entry->d_name)) continue;
        foldName(entry->d_name, folded);
        if (matcher.matches(folded) > 0) return true;
    }
    return false;
}

QStringList subFolders(const QString& folder) {
    const std::string path = localPath(folder);
    DirStream dir(path);
    if (!dir) return {};
    struct Named {
        std::string key;
        QString path;
    };
    std::vector<Named> found;
    const QString base = withoutTrailingSlash(folder);
    while (const dirent* entry = dir.next()) {
        if (isDotOrDotDot(entry->d_name) || entryKind(dir.fd(), entry) != EntryKind::Folder)
            continue;
        Named named;
        foldName(entry->d_name, named.key);
        named.path = childPath(base, shell::decodeLocalName(entry->d_name));
        found.push_back(std::move(named));
    }
    std::sort(found.begin(), found.end(), [](const Named& a, const Named& b) {
        return a.key != b.key ? a.key < b.key : a.path < b.path;
    });
    QStringList paths;
    for (Named& named : found)
        paths.append(std::move(named.path));
    return paths;
}

} // namespace zarvi::catalogue
