#include "setup/inf/safe_files.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/posix/write_all.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvi::inf {

namespace {

std::string reasonOf(int error) {
    return std::strerror(error);
}

std::string join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// A temporary name that no other writer uses: our pid and a counter.
std::string temporaryName(const std::string& name) {
    static std::atomic<unsigned> counter{0};
    return "." + name + ".zarvi-inf-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter++);
}

} // namespace

bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

namespace {

// Moves `current` one folder down into `part` (made first when missing and `create`); sets
// `missing` when it is absent and not to be made.
std::optional<FileError> stepInto(Fd& current, const std::string& part, const std::string& path,
                                  bool followLinks, bool create, bool& missing) {
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    int fd = ::openat(current.get(), part.c_str(), flags);
    if (fd < 0 && errno == ENOENT && create) {
        if (::mkdirat(current.get(), part.c_str(), 0755) != 0 && errno != EEXIST)
            return FileError{path, "cannot make the folder: " + reasonOf(errno)};
        fd = ::openat(current.get(), part.c_str(), flags);
    }
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT && !create) {
            missing = true;
            return std::nullopt;
        }
        struct stat st {};
        if (!followLinks && (error == ELOOP || error == ENOTDIR) &&
            ::fstatat(current.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode))
            return FileError{path, "it is a link, and setup does not follow links"};
        return FileError{path, "cannot open the folder: " + reasonOf(error)};
    }
    current = Fd(fd);
    return std::nullopt;
}

} // namespace

std::optional<FileError> openFolder(const std::string& trusted, const std::string& root,
                                    const std::vector<std::string>& subdirs, bool create, Fd& out) {
    out = Fd();
    if (root.empty() || root.front() != '/') return FileError{root, "the folder is not absolute"};
    const bool below =
        trusted.size() <= 1 || (root.compare(0, trusted.size(), trusted) == 0 &&
                                (root.size() == trusted.size() || root[trusted.size()] == '/'));
    if (trusted.empty() || trusted.front() != '/' || !below)
        return FileError{root, "the folder does not lie below " + trusted};
    Fd current(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::string path;
    bool missing = false;
    // The root, made with its parents when missing: links on the way to the trusted folder
    // are the user's own, none below it is followed.
    size_t pos = 1;
    while (pos <= root.size()) {
        size_t end = root.find('/', pos);
        if (end == std::string::npos) end = root.size();
        const std::string part = root.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".") continue;
        path += "/" + part;
        const bool followLinks = end <= trusted.size();
        if (auto error = stepInto(current, part, path, followLinks, create, missing)) return error;
        if (missing) return std::nullopt;
    }
    if (path.empty()) path = "/";
    for (const std::string& part : subdirs) {
        path = join(path, part);
        if (auto error = stepInto(current, part, path, false, create, missing)) return error;
        if (missing) return std::nullopt;
    }
    out = std::move(current);
    return std::nullopt;
}

std::optional<FileError> checkReplaceable(int folder, const std::string& folderPath,
                                          const std::string& name) {
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return FileError{join(folderPath, name), reasonOf(errno)};
    }
    if (S_ISLNK(st.st_mode))
        return FileError{join(folderPath, name), "it is a link, and setup does not follow links"};
    if (!S_ISREG(st.st_mode)) return FileError{join(folderPath, name), "it is not a plain file"};
    return std::nullopt;
}

std::optional<FileError> openSource(const std::string& path, Fd& out, unsigned& mode) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) return FileError{path, "it is a link, and setup does not follow links"};
        return FileError{path, "cannot read it: " + reasonOf(errno)};
    }
    out = Fd(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return FileError{path, reasonOf(errno)};
    if (!S_ISREG(st.st_mode)) return FileError{path, "it is not a plain file"};
    mode = st.st_mode & 0777;
    return std::nullopt;
}

std::optional<FileError> writeReplacing(int folder, const std::string& folderPath,
                                        const std::string& name, int source, std::string_view bytes,
                                        unsigned mode) {
    const std::string target = join(folderPath, name);
    if (auto error = checkReplaceable(folder, folderPath, name)) return error;
    const std::string temporary = temporaryName(name);
    Fd out(::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0600));
    if (!out) return FileError{target, "cannot write it: " + reasonOf(errno)};

    auto fail = [&](int error) {
        out = Fd();
        ::unlinkat(folder, temporary.c_str(), 0);
        return FileError{target, "cannot write it: " + reasonOf(error)};
    };
    if (source >= 0) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(source, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return fail(errno);
            if (n == 0) break;
            if (!posix::writeAll(out.get(), buffer, static_cast<size_t>(n))) return fail(errno);
        }
    } else if (!posix::writeAll(out.get(), bytes.data(), bytes.size())) {
        return fail(errno);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(out.get(), mode & ~mask & 0777) != 0) return fail(errno);
    if (::fsync(out.get()) != 0) return fail(errno);
    if (::close(out.release()) != 0) return fail(errno);
    if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) return fail(errno);
    ::fsync(folder);
    return std::nullopt;
}

std::optional<FileError> readWhole(int folder, const std::string& folderPath,
                                   const std::string& name, std::string& out, bool& exists,
                                   unsigned& mode) {
    out.clear();
    exists = false;
    mode = 0644;
    if (auto error = checkReplaceable(folder, folderPath, name)) return error;
    Fd in(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!in) {
        if (errno == ENOENT) return std::nullopt;
        return FileError{join(folderPath, name), "cannot read it: " + reasonOf(errno)};
    }
    struct stat st {};
    if (::fstat(in.get(), &st) == 0) mode = st.st_mode & 0777;
    exists = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FileError{join(folderPath, name), "cannot read it: " + reasonOf(errno)};
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return std::nullopt;
}

std::optional<FileError> removeFile(int folder, const std::string& folderPath,
                                    const std::string& name, bool& removed) {
    removed = false;
    if (auto error = checkReplaceable(folder, folderPath, name)) return error;
    if (::unlinkat(folder, name.c_str(), 0) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return FileError{join(folderPath, name), "cannot remove it: " + reasonOf(errno)};
    }
    removed = true;
    return std::nullopt;
}

} // namespace zarvi::inf
