#include "catalogue/direntries.h"

#include "catalogue/folderpath.h"
#include "platform/shell/local_name.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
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
    if (statfs(path.c_str(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x65735546: // FUSE
    case 0x6969:     // NFS
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x517B:     // SMB
    case 0x01021997: // 9P
    case 0x564C:     // NCP
    case 0x73757245: // Coda
    case 0x6B414653: // AFS
        return true;
    default:
        return false;
    }
}

std::string localPath(const QString& folder) {
    return shell::encodeLocalName(withoutTrailingSlash(folder)).toStdString();
}

} // namespace zarvi::catalogue
