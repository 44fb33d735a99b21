#include "platform/shell/file_ops.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>

#include "platform/posix/fd.h"
#include "platform/shell/file_facts.h"
#include "platform/shell/incoming_path.h"
#include "platform/shell/local_name.h"
#include "platform/shell/path_parts.h"
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvi::shell {
namespace {

using posix::Fd;

// Small enough that Cancel answers at once, large enough that the calls cost nothing.
constexpr qint64 kChunk = 8 << 20;

QByteArray nativePath(const QString& path) {
    return encodeLocalName(path);
}

bool isReplaceable(int err) {
    return err == EXDEV || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == EBADF;
}

// Copies `size` bytes from `in` to `out` with the fastest call the two file systems allow:
// copy_file_range (which shares blocks where the file system can), else sendfile, else read and
// write. Returns 0 or an errno; ECANCELED when the user stopped it.
int copyBytes(int in, int out, qint64 size, OpProgress* progress) {
    enum class Way { Range, Sendfile, ReadWrite } way = Way::Range;
    QByteArray buffer;
    qint64 done = 0;
    while (done < size) {
        if (progress && progress->cancel.load()) return ECANCELED;
        const size_t want = size_t(std::min(kChunk, size - done));
        ssize_t n = -1;
        if (way == Way::Range) {
            loff_t inOff = done, outOff = done;
            n = ::copy_file_range(in, &inOff, out, &outOff, want, 0);
            if (n < 0 && done == 0 && isReplaceable(errno)) {
                way = Way::Sendfile;
                continue;
            }
        } else if (way == Way::Sendfile) {
            off_t inOff = done;
            n = ::sendfile(out, in, &inOff, want);
            if (n < 0 && done == 0 && isReplaceable(errno)) {
                way = Way::ReadWrite;
                continue;
            }
        } else {
            if (buffer.isEmpty()) buffer.resize(1 << 20);
            n = ::pread(in, buffer.data(), std::min<size_t>(want, size_t(buffer.size())), done);
            if (n > 0) {
                ssize_t written = 0;
                while (written < n) {
                    const ssize_t w = ::pwrite(out, buffer.constData() + written,
                                               size_t(n - written), done + written);
                    if (w < 0 && errno == EINTR) continue;
                    if (w < 0) return errno;
                    written += w;
                }
            }
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO; // the source became shorter while we read it
        done += n;
        if (progress) {
            progress->done.store(done);
            if (progress->afterChunk) progress->afterChunk(done);
        }
    }
    return 0;
}

// A file to write the copy into, in the target folder: unnamed where the file system can, so
// that nothing at all remains if the program dies; else a hidden name removed on failure.
struct Scratch {
    Fd fd;
    QByteArray hiddenName; // empty for an unnamed file

    int create(int folder, const QByteArray& targetName, mode_t mode) {
        fd.reset(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (fd) return 0;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
        for (int attempt = 0; attempt < 100; ++attempt) {
            QByteArray name = "." + targetName + ".zarvi-" +
                              QByteArray::number(QRandomGenerator::global()->generate(), 36);
            fd.reset(::openat(folder, name.constData(),
                              O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, mode));
            if (fd) {
                hiddenName = name;
                return 0;
            }
            if (errno != EEXIST) return errno;
        }
        return EEXIST;
    }

    void discard(int folder) {
        fd.reset();
        if (!hiddenName.isEmpty()) ::unlinkat(folder, hiddenName.constData(), 0);
        hiddenName.clear();
    }
};

// Gives the finished scratch file the target's name. Refuse never replaces a file that
// appeared meanwhile.
int publish(Scratch& scratch, int folder, const QByteArray& name, Overwrite overwrite) {
    if (scratch.hiddenName.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(scratch.fd.get());
        if (overwrite == Overwrite::Refuse)
            return ::linkat(AT_FDCWD, self.constData(), folder, name.constData(),
                            AT_SYMLINK_FOLLOW) == 0
                       ? 0
                       : errno;
        // Replacing: name it hidden first, then swap it over the old file in one rename.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray hidden =
                "." + name + ".zarvi-" +
                QByteArray::number(QRandomGenerator::global()->generate(), 36);
            if (::linkat(AT_FDCWD, self.constData(), folder, hidden.constData(),
                         AT_SYMLINK_FOLLOW) == 0) {
                scratch.hiddenName = hidden;
                break;
            }
            if (errno != EEXIST) return errno;
        }
        if (scratch.hiddenName.isEmpty()) return EEXIST;
    }
    const char* from = scratch.hiddenName.constData();
    int rc = overwrite == Overwrite::Replace
                 ? ::renameat(folder, from, folder, name.constData())
                 : ::renameat2(folder, from, folder, name.constData(), RENAME_NOREPLACE);
    if (rc != 0 && overwrite == Overwrite::Refuse && errno == EINVAL) {
        // A file system without RENAME_NOREPLACE: a hard link fails just as safely on a name
        // that exists.
        rc = ::linkat(folder, from, folder, name.constData(), 0);
        if (rc == 0) ::unlinkat(folder, from, 0);
    }
    if (rc != 0) return errno;
    scratch.hiddenName.clear();
    return 0;
}

// What stands in the way of writing `to` from the source `src`; 0 when nothing does.
OpResult checkTarget(const struct stat& src, const QByteArray& to, Overwrite overwrite) {
    struct stat dst {};
    if (::stat(to.constData(), &dst) != 0) return {};
    if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
        return OpResult::refused(EINVAL, QStringLiteral("The source and the target are the same "
                                                        "file."));
    if (S_ISDIR(dst.st_mode)) return OpResult::failed(EISDIR);
    if (overwrite == Overwrite::Refuse) return OpResult::failed(EEXIST);
    return {};
}

} // namespace

OpResult OpResult::failed(int error) {
    OpResult r;
    r.status = error == ECANCELED ? Status::Cancelled : Status::Failed;
    r.error = error;
    r.text = errnoText(error);
    return r;
}

OpResult OpResult::refused(int error, const QString& text) {
    OpResult r;
    r.status = Status::Failed;
    r.error = error;
    r.text = text;
    return r;
}

int fileArgumentError(const QString& path) {
    const QByteArray native = nativePath(path);
    if (!isSystemPath(native)) return EINVAL;
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode)) return EISDIR;
    return 0;
}

bool pathExists(const QString& path) {
    struct stat st {};
    return ::lstat(nativePath(path).constData(), &st) == 0;
}

bool sameFile(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    return ::stat(nativePath(a).constData(), &sa) == 0 &&
           ::stat(nativePath(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool sameFileSystem(const QString& from, const QString& to) {
    struct stat sa {
    }, sb{};
    const QByteArray target = nativePath(to);
    if (::stat(nativePath(from).constData(), &sa) != 0) return false;
    if (::stat(target.constData(), &sb) != 0 && ::stat(folderOf(target).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev;
}

OpResult copyFile(const QString& fromPath, const QString& toPath, Overwrite overwrite,
                  OpProgress* progress) {
    const QByteArray from = nativePath(fromPath), to = nativePath(toPath);
    if (!isSystemPath(from) || !isSystemPath(to)) return OpResult::failed(EINVAL);
    Fd in(::open(from.constData(), O_RDONLY | O_CLOEXEC));
    if (!in) return OpResult::failed(errno);
    struct stat src {};
    if (::fstat(in.get(), &src) != 0) return OpResult::failed(errno);
    if (!S_ISREG(src.st_mode)) return OpResult::failed(S_ISDIR(src.st_mode) ? EISDIR : EINVAL);
    if (OpResult blocked = checkTarget(src, to, overwrite); !blocked.ok()) return blocked;

    Fd folder(::open(folderOf(to).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return OpResult::failed(errno);
    const QByteArray name = nameOf(to);
    Scratch scratch;
    if (int err = scratch.create(folder.get(), name, src.st_mode & 0777))
        return OpResult::failed(err);
    if (progress) progress->total.store(src.st_size);

    int err = copyBytes(in.get(), scratch.fd.get(), src.st_size, progress);
    if (!err) {
        ::fchmod(scratch.fd.get(), src.st_mode & 07777);
        const struct timespec times[2] = {src.st_atim, src.st_mtim};
        ::futimens(scratch.fd.get(), times);
        struct stat written {};
        if (::fsync(scratch.fd.get()) != 0)
            err = errno;
        else if (::fstat(scratch.fd.get(), &written) != 0)
            err = errno;
        else if (written.st_size != src.st_size)
            err = EIO;
    }
    // A Cancel pressed while the data went to disk still counts: nothing has a name yet.
    if (!err && progress && progress->cancel.load()) err = ECANCELED;
    if (!err) err = publish(scratch, folder.get(), name, overwrite);
    if (err) {
        scratch.discard(folder.get());
        return OpResult::failed(err);
    }
    ::fsync(folder.get());
    return {};
}

OpResult moveFile(const QString& fromPath, const QString& toPath, Overwrite overwrite,
                  OpProgress* progress) {
    const QByteArray from = nativePath(fromPath), to = nativePath(toPath);
    if (!isSystemPath(to)) return OpResult::failed(EINVAL);
    if (const int err = fileArgumentError(fromPath)) return OpResult::failed(err);
    struct stat src {};
    if (::lstat(from.constData(), &src) != 0) return OpResult::failed(errno);
    if (OpResult blocked = checkTarget(src, to, overwrite); !blocked.ok()) return blocked;
    const int rc =
        overwrite == Overwrite::Replace
            ? ::rename(from.constData(), to.constData())
            : ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (rc == 0) return {};
    if (errno != EXDEV) return OpResult::failed(errno);

    OpResult copied = copyFile(fromPath, toPath, overwrite, progress);
    if (!copied.ok()) return copied;
    if (::unlink(from.constData()) != 0) {
        const int err = errno;
        return OpResult::refused(err, QStringLiteral("The file was copied, but the original "
                                                     "could not be removed: ") +
                                          errnoText(err));
    }
    return {};
}

OpResult renameFile(const QString& fromPath, const QString& toPath) {
    const QByteArray from = nativePath(fromPath), to = nativePath(toPath);
    if (!isSystemPath(to)) return OpResult::failed(EINVAL);
    if (const int err = fileArgumentError(fromPath)) return OpResult::failed(err);
    // On a file system that ignores case, "a.wav" and "A.wav" are one file: renaming it to
    // itself is how its letters change.
    if (sameFile(fromPath, toPath))
        return ::rename(from.constData(), to.constData()) == 0 ? OpResult{}
                                                               : OpResult::failed(errno);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL) return OpResult::failed(errno);
    if (::link(from.constData(), to.constData()) != 0) return OpResult::failed(errno);
    ::unlink(from.constData());
    return {};
}

OpResult deleteFile(const QString& path) {
    if (const int err = fileArgumentError(path)) return OpResult::failed(err);
    if (::unlink(nativePath(path).constData()) != 0) return OpResult::failed(errno);
    return {};
}

} // namespace zarvi::shell
