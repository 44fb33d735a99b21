#include "catalogue/direntries.h"

#include "catalogue/folderpath.h"
#include "platform/posix/remote_file_system.h"
#include "platform/shell/local_name.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvi::catalogue {

DirStream::DirStream(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    dir_ = fdopendir(fd);
    if (!dir_) close(fd);
}

DirStream::~DirStream() {
    if (dir_) closedir(dir_);
}

namespace {

EntryKind kindOfMode(mode_t mode) {
    if (S_ISDIR(mode)) return EntryKind::Folder;
    if (S_ISREG(mode)) return EntryKind::File;
    return EntryKind::Other;
}

} // namespace

EntryKind entryKind(int dirFd, const dirent* entry) {
    struct stat st;
    switch (entry->d_type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
        if (fstatat(dirFd, entry->d_name, &st, 0) != 0) return EntryKind::File;
        return kindOfMode(st.st_mode);
    case DT_UNKNOWN:
        if (fstatat(dirFd, entry->d_name, &st, 0) == 0) return kindOfMode(st.st_mode);
        return fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? EntryKind::File
                                                                            : EntryKind::Other;
    default:
        return EntryKind::Other;
    }
}

bool onRemoteFileSystem(const std::string& path) {
    struct statfs fs;
    return statfs(path.c_str(), &fs) == 0 && posix::isRemoteFileSystem(fs);
}

std::string localPath(const QString& folder) {
    return shell::encodeLocalName(withoutTrailingSlash(folder)).toStdString();
}

} // namespace zarvi::catalogue
