#pragma once
// Whether a file system is reached over the network or through FUSE (GVfs's bridge, sshfs):
// there a read can keep its caller waiting on a server.

#include <linux/magic.h>
#include <sys/statfs.h>

namespace zarvi::posix {

inline bool isRemoteFileSystem(const struct statfs& fs) {
    switch (static_cast<unsigned long>(fs.f_type)) {
    case FUSE_SUPER_MAGIC:
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case V9FS_MAGIC:
    case NCP_SUPER_MAGIC:
    case CODA_SUPER_MAGIC:
    case AFS_SUPER_MAGIC:
    case AFS_FS_MAGIC:
    case CEPH_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace zarvi::posix
