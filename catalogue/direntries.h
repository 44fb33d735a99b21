#pragma once
// Reading directory entries for the scans: a stream that is always closed, what an entry is
// (from d_type, with a stat only where d_type cannot tell), and the path rules in bytes.

#include <QString>
#include <string>

#include <dirent.h>

namespace zarvi::catalogue {

class DirStream {
public:
    explicit DirStream(const std::string& path);
    ~DirStream();
    DirStream(const DirStream&) = delete;
    DirStream& operator=(const DirStream&) = delete;
    explicit operator bool() const { return dir_ != nullptr; }
    dirent* next() { return readdir(dir_); }
    int fd() const { return dirfd(dir_); }

private:
    DIR* dir_ = nullptr;
};

enum class EntryKind { File, Folder, Other };

// What an entry is, following a link to its target; a dangling link counts as a file, as it
// does for the searches a listing mirrors. Pipes, sockets and devices are Other.
EntryKind entryKind(int dirFd, const dirent* entry);

inline bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// May the entry be a folder? (then it is worth a stat when recursing)
inline bool maybeFolder(const dirent* entry) {
    return entry->d_type == DT_DIR || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
}

// folder + "/", without doubling the root's slash.
inline std::string childPrefix(const std::string& folder) {
    return folder == "/" ? folder : folder + '/';
}

// True when `path` is on a network file system or a FUSE one (GVfs's mounts among them).
bool onRemoteFileSystem(const std::string& path);

// The bytes of a folder path for the system calls, without trailing slashes.
std::string localPath(const QString& folder);

} // namespace zarvi::catalogue
