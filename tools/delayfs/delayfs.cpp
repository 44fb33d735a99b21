// delayfs SOURCE MOUNTPOINT DELAY_MS [FUSE OPTION...]: a read-only FUSE view of SOURCE that
// answers every lookup, attribute request and directory read DELAY_MS milliseconds late, the
// way a file server one round trip away does. Directory entries come with their types and
// attributes (as NFS's READDIRPLUS gives them), so a reader needs no stat per entry. Requests
// are served by many threads, so delays of requests in flight overlap as on a real link.
// Runs in the foreground until unmounted (fusermount3 -u MOUNTPOINT) or signalled. For the
// listing tests and benchmarks.

#define FUSE_USE_VERSION 312

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

std::string source;
std::chrono::microseconds delay{0};

void roundTrip() {
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
}

std::string real(const char* path) {
    return source + path;
}

int delayGetattr(const char* path, struct stat* st, fuse_file_info*) {
    roundTrip();
    return lstat(real(path).c_str(), st) == 0 ? 0 : -errno;
}

int delayReadlink(const char* path, char* buffer, size_t size) {
    const ssize_t n = readlink(real(path).c_str(), buffer, size - 1);
    if (n < 0) return -errno;
    buffer[n] = 0;
    return 0;
}

int delayOpendir(const char* path, fuse_file_info* fi) {
    DIR* dir = opendir(real(path).c_str());
    if (!dir) return -errno;
    fi->fh = reinterpret_cast<uint64_t>(dir);
    return 0;
}

// The whole folder in one answer (offset 0 for every entry): one round trip per read.
int delayReaddir(const char*, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info* fi,
                 fuse_readdir_flags) {
    roundTrip();
    DIR* dir = reinterpret_cast<DIR*>(fi->fh);
    rewinddir(dir);
    while (const dirent* entry = readdir(dir)) {
        struct stat st {};
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            st.st_mode = mode_t(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &st, 0, FUSE_FILL_DIR_PLUS) != 0) break;
    }
    return 0;
}

int delayReleasedir(const char*, fuse_file_info* fi) {
    closedir(reinterpret_cast<DIR*>(fi->fh));
    return 0;
}

int delayOpen(const char* path, fuse_file_info* fi) {
    if ((fi->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
    const int fd = open(real(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -errno;
    fi->fh = uint64_t(fd);
    return 0;
}

int delayRead(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    const ssize_t n = pread(int(fi->fh), buffer, size, offset);
    return n < 0 ? -errno : int(n);
}

int delayRelease(const char*, fuse_file_info* fi) {
    close(int(fi->fh));
    return 0;
}

int delayStatfs(const char*, struct statvfs* st) {
    return statvfs(source.c_str(), st) == 0 ? 0 : -errno;
}

void* delayInit(fuse_conn_info*, fuse_config* cfg) {
    cfg->use_ino = 1; // the source's inode numbers, so a reader's loop check sees real folders
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: delayfs SOURCE MOUNTPOINT DELAY_MS [FUSE OPTION...]\n");
        return 2;
    }
    char* resolved = realpath(argv[1], nullptr);
    if (!resolved) {
        std::perror(argv[1]);
        return 1;
    }
    source = resolved;
    std::free(resolved);
    if (source == "/") source.clear();
    delay = std::chrono::microseconds(long(std::atof(argv[3]) * 1000));

    static fuse_operations ops{};
    ops.getattr = delayGetattr;
    ops.readlink = delayReadlink;
    ops.opendir = delayOpendir;
    ops.readdir = delayReaddir;
    ops.releasedir = delayReleasedir;
    ops.open = delayOpen;
    ops.read = delayRead;
    ops.release = delayRelease;
    ops.statfs = delayStatfs;
    ops.init = delayInit;

    // fuse_main would serve with its default of ten threads: too few for the reads a
    // parallel walk keeps in flight.
    std::vector<char*> args{argv[0], const_cast<char*>("-o"),
                            const_cast<char*>("ro,default_permissions")};
    for (int i = 4; i < argc; ++i)
        args.push_back(argv[i]);
    fuse_args fargs = FUSE_ARGS_INIT(int(args.size()), args.data());
    fuse* fs = fuse_new(&fargs, &ops, sizeof(ops), nullptr);
    if (!fs) return 1;
    int status = 1;
    if (fuse_mount(fs, argv[2]) == 0) {
        if (fuse_set_signal_handlers(fuse_get_session(fs)) == 0) {
            fuse_loop_config* config = fuse_loop_cfg_create();
            fuse_loop_cfg_set_max_threads(config, 256);
            fuse_loop_cfg_set_idle_threads(config, 256);
            status = fuse_loop_mt(fs, config) == 0 ? 0 : 1;
            fuse_loop_cfg_destroy(config);
            fuse_remove_signal_handlers(fuse_get_session(fs));
        }
        fuse_unmount(fs);
    }
    fuse_destroy(fs);
    return status;
}
