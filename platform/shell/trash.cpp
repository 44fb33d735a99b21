#include "platform/shell/trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/posix/fd.h"
#include "platform/shell/incoming_path.h"
#include "platform/shell/local_name.h"
#include "platform/shell/path_parts.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvi::shell {
namespace {

using posix::Fd;

// The folder's real path, with links resolved; empty when it does not exist.
QByteArray realFolder(const QByteArray& folder) {
    char buffer[PATH_MAX];
    if (!::realpath(folder.constData(), buffer)) return {};
    return QByteArray(buffer);
}

// The device of the path or, when it does not exist yet, of its nearest existing ancestor.
dev_t deviceOf(QByteArray path) {
    struct stat st {};
    while (::stat(path.constData(), &st) != 0) {
        if (path == "/" || path == "." || path.isEmpty()) return 0;
        path = folderOf(path);
    }
    return st.st_dev;
}

// The top folder of the file system that holds `folder` (a real path).
QByteArray topDirOf(const QByteArray& folder, dev_t device) {
    QByteArray top = folder;
    while (top != "/") {
        const QByteArray parent = folderOf(top);
        struct stat st {};
        if (::stat(parent.constData(), &st) != 0 || st.st_dev != device) break;
        top = parent;
    }
    return top;
}

// Makes a folder of ours (mode 0700) unless it exists; refuses a link or someone else's.
int ensureOwnFolder(const QByteArray& path) {
    if (::mkdir(path.constData(), 0700) == 0) return 0;
    if (errno != EEXIST) return errno;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return EPERM;
    return 0;
}

int ensureTrash(const QByteArray& trash) {
    for (const QByteArray& folder : {trash, trash + "/files", trash + "/info"})
        if (int err = ensureOwnFolder(folder)) return err;
    return 0;
}

// A folder chain such as $XDG_DATA_HOME may be missing as a whole.
int ensureHomeTrash(const QByteArray& trash) {
    if (!QDir().mkpath(decodeLocalName(folderOf(trash)))) return errno ? errno : EACCES;
    return ensureTrash(trash);
}

QByteArray topTrash(const QByteArray& top, int* error) {
    const QByteArray base = top == "/" ? QByteArray() : top;
    const QByteArray uid = QByteArray::number(::getuid());
    // An administrator's shared .Trash counts only when it is a real folder with the sticky bit.
    struct stat st {};
    const QByteArray shared = base + "/.Trash";
    if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QByteArray mine = shared + "/" + uid;
        if (ensureTrash(mine) == 0) return mine;
    }
    const QByteArray own = base + "/.Trash-" + uid;
    if (int err = ensureTrash(own)) {
        *error = err;
        return {};
    }
    return own;
}

} // namespace

QString homeTrash() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty()) data = QDir::homePath() + "/.local/share";
    return data + "/Trash";
}

QByteArray trashInfoPath(const QByteArray& path) {
    // Byte by byte: a file name need not be UTF-8, and its bytes must come back unchanged.
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
            b == '/' || b == '-' || b == '.' || b == '_' || b == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

QString trashFor(const QString& path, int* error) {
    int dummy = 0;
    int& err = error ? *error : dummy;
    err = 0;
    const QByteArray native = encodeLocalName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        err = errno;
        return {};
    }
    const QByteArray home = encodeLocalName(homeTrash());
    if (deviceOf(home) == st.st_dev) {
        err = ensureHomeTrash(home);
        return err ? QString() : decodeLocalName(home);
    }
    const QByteArray folder = realFolder(folderOf(native));
    if (folder.isEmpty()) {
        err = errno;
        return {};
    }
    const QByteArray trash = topTrash(topDirOf(folder, st.st_dev), &err);
    return trash.isEmpty() ? QString() : decodeLocalName(trash);
}

TrashResult moveToTrash(const QString& path) {
    TrashResult out;
    if (const int refused = fileArgumentError(path)) {
        out.result = OpResult::failed(refused);
        return out;
    }
    int err = 0;
    const QByteArray trash = encodeLocalName(trashFor(path, &err));
    if (trash.isEmpty()) {
        out.result = OpResult::failed(err ? err : EACCES);
        return out;
    }
    const QByteArray native = encodeLocalName(path);
    const QByteArray folder = realFolder(folderOf(native));
    const QByteArray name = nameOf(native);
    const QByteArray original = (folder == "/" ? QByteArray() : folder) + "/" + name;

    // The home trash records absolute paths; a file system's own trash records them from its
    // top, so the entry stays right wherever that file system is mounted next time.
    QByteArray recorded = original;
    const QByteArray home = encodeLocalName(homeTrash());
    if (!trash.startsWith(home + "/") && trash != home) {
        const QByteArray top = trash.left(trash.lastIndexOf('/'));
        const QByteArray topDir = top.endsWith("/.Trash") ? top.left(top.size() - 7) : top;
        recorded = original.mid(topDir.size() + 1);
    }
    const QByteArray info =
        "[Trash Info]\nPath=" + trashInfoPath(recorded) + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString("yyyy-MM-ddTHH:mm:ss").toLatin1() + "\n";

    // The info file is created first, exclusively: it reserves the name in the trash.
    for (int n = 1; n < 10000; ++n) {
        const QByteArray entry = n == 1 ? name : name + "." + QByteArray::number(n);
        const QByteArray infoPath = trash + "/info/" + entry + ".trashinfo";
        const QByteArray filePath = trash + "/files/" + entry;
        Fd fd(::open(infoPath.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
        if (!fd) {
            if (errno == EEXIST) continue;
            out.result = OpResult::failed(errno);
            return out;
        }
        struct stat st {};
        if (::lstat(filePath.constData(), &st) == 0) {
            fd.reset();
            ::unlink(infoPath.constData());
            continue;
        }
        if (::write(fd.get(), info.constData(), size_t(info.size())) != info.size() ||
            ::fsync(fd.get()) != 0) {
            const int werr = errno ? errno : EIO;
            fd.reset();
            ::unlink(infoPath.constData());
            out.result = OpResult::failed(werr);
            return out;
        }
        fd.reset();
        if (::renameat2(AT_FDCWD, native.constData(), AT_FDCWD, filePath.constData(),
                        RENAME_NOREPLACE) != 0) {
            const int rerr = errno;
            ::unlink(infoPath.constData());
            out.result = OpResult::failed(rerr);
            return out;
        }
        out.entry = {decodeLocalName(original), decodeLocalName(filePath),
                     decodeLocalName(infoPath)};
        return out;
    }
    out.result = OpResult::failed(EEXIST);
    return out;
}

OpResult restoreFromTrash(const TrashEntry& entry) {
    const QByteArray from = encodeLocalName(entry.trashPath);
    const QByteArray to = encodeLocalName(entry.original);
    if (!isSystemPath(from) || !isSystemPath(to)) return OpResult::failed(EINVAL);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0)
        return OpResult::failed(errno);
    ::unlink(encodeLocalName(entry.infoPath).constData());
    return {};
}

} // namespace zarvi::shell
