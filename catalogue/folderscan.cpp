#include "catalogue/folderscan.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "catalogue/extensionmatcher.h"
#include "catalogue/folderpath.h"
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvi::catalogue {

namespace {

struct FolderId {
    dev_t dev;
    ino_t ino;
    bool operator==(const FolderId&) const = default;
};

struct FolderIdHash {
    size_t operator()(const FolderId& id) const {
        return std::hash<unsigned long long>()(id.ino) ^
               (std::hash<unsigned long long>()(id.dev) << 1);
    }
};

// A directory stream that is always closed.
class DirStream {
  public:
    explicit DirStream(int fd) : dir_(fd >= 0 ? fdopendir(fd) : nullptr) {
        if (fd >= 0 && !dir_) close(fd);
    }
    ~DirStream() {
        if (dir_) closedir(dir_);
    }
    DirStream(const DirStream&) = delete;
    DirStream& operator=(const DirStream&) = delete;
    explicit operator bool() const { return dir_ != nullptr; }
    dirent* next() { return readdir(dir_); }
    int fd() const { return dirfd(dir_); }

  private:
    DIR* dir_;
};

enum class Kind { File, Folder, Other };

Kind kindOfMode(mode_t mode) {
    if (S_ISDIR(mode)) return Kind::Folder;
    if (S_ISREG(mode)) return Kind::File;
    return Kind::Other;
}

// What an entry is, following a link to its target; a dangling link counts as a file, as
// it is one to the searches the listing mirrors. stat is only called where d_type cannot tell.
Kind entryKind(int dirFd, const dirent* entry) {
    struct stat st;
    switch (entry->d_type) {
    case DT_REG:
        return Kind::File;
    case DT_DIR:
        return Kind::Folder;
    case DT_LNK:
        if (fstatat(dirFd, entry->d_name, &st, 0) != 0) return Kind::File;
        return kindOfMode(st.st_mode);
    case DT_UNKNOWN:
        if (fstatat(dirFd, entry->d_name, &st, 0) != 0)
            return fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? Kind::File
                                                                                : Kind::Other;
        return kindOfMode(st.st_mode);
    default:
        return Kind::Other;
    }
}

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

int openFolder(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::string childPrefix(const std::string& folder) {
    return folder == "/" ? folder : folder + '/';
}

class Walker {
  public:
    Walker(const ExtensionMatcher& matcher, bool recursive, const ScanProgress& progress)
        : matcher_(matcher), recursive_(recursive), progress_(progress) {}

    void run(const std::string& root) {
        pending_.push_back(root);
        while (!pending_.empty() || !links_.empty()) {
            if (pending_.empty()) {
                // The real tree is done: a linked folder only adds what was not seen yet.
                pending_.push_back(std::move(links_.front()));
                links_.pop_front();
            }
            std::string folder = std::move(pending_.back());
            pending_.pop_back();
            readFolder(folder);
        }
    }

    QStringList sortedPaths() {
        std::sort(hits_.begin(), hits_.end(), [this](const Hit& a, const Hit& b) {
            const int byKey = view(a.key, a.keyLen).compare(view(b.key, b.keyLen));
            if (byKey != 0) return byKey < 0;
            return view(a.path, a.pathLen) < view(b.path, b.pathLen);
        });
        QStringList paths;
        paths.reserve(qsizetype(hits_.size()));
        for (const Hit& hit : hits_)
            paths.append(QString::fromUtf8(arena_.data() + hit.path, qsizetype(hit.pathLen)));
        return paths;
    }

    ScanStats stats;

  private:
    struct Hit {
        size_t key, path;
        uint32_t keyLen, pathLen;
    };

    std::string_view view(size_t offset, uint32_t length) const {
        return std::string_view(arena_.data() + offset, length);
    }

    void readFolder(const std::string& folder) {
        DirStream dir(openFolder(folder));
        if (!dir) {
            ++stats.unreadable;
            return;
        }
        if (recursive_) {
            struct stat st;
            if (fstat(dir.fd(), &st) != 0 || !seen_.insert({st.st_dev, st.st_ino}).second) return;
        }
        ++stats.folders;
        const std::string prefix = childPrefix(folder);
        foldName(prefix, foldedPrefix_);
        const size_t firstSub = subFolders_.size();
        while (const dirent* entry = dir.next()) {
            const char* name = entry->d_name;
            if (isDotOrDotDot(name)) continue;
            const std::string_view nameView(name, strlen(name));
            foldName(nameView, foldedName_);
            const int count = matcher_.matches(foldedName_);
            // Names that match nothing need no stat unless they may be folders to enter.
            const bool maybeFolder =
                entry->d_type == DT_DIR || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
            if (count == 0 && !(recursive_ && maybeFolder)) continue;
            const Kind kind = entryKind(dir.fd(), entry);
            if (kind == Kind::File) {
                for (int i = 0; i < count; ++i)
                    addHit(prefix, nameView);
            } else if (kind == Kind::Folder && recursive_) {
                std::string child = prefix + std::string(nameView);
                if (entry->d_type == DT_DIR)
                    subFolders_.push_back(std::move(child));
                else
                    links_.push_back(std::move(child));
            }
        }
        // Depth first, sub-folders in the order the directory returned them.
        for (size_t i = subFolders_.size(); i > firstSub; --i)
            pending_.push_back(std::move(subFolders_[i - 1]));
        subFolders_.resize(firstSub);
        if (progress_) progress_(qsizetype(hits_.size()));
    }

    void addHit(const std::string& prefix, std::string_view name) {
        Hit hit;
        hit.key = arena_.size();
        arena_ += foldedPrefix_;
        arena_ += foldedName_;
        hit.keyLen = uint32_t(arena_.size() - hit.key);
        hit.path = arena_.size();
        arena_ += prefix;
        arena_ += name;
        hit.pathLen = uint32_t(arena_.size() - hit.path);
        hits_.push_back(hit);
    }

    const ExtensionMatcher& matcher_;
    const bool recursive_;
    const ScanProgress& progress_;
    std::vector<std::string> pending_, subFolders_;
    std::deque<std::string> links_;
    std::unordered_set<FolderId, FolderIdHash> seen_;
    std::string arena_, foldedPrefix_, foldedName_;
    std::vector<Hit> hits_;
};

std::string localPath(const QString& folder) {
    return QFile::encodeName(withoutTrailingSlash(folder)).toStdString();
}

} // namespace

QStringList scanFolder(const QString& folder, const QStringList& extensions, bool recursive,
                       const ScanProgress& progress, ScanStats* stats) {
    const ExtensionMatcher matcher(extensions);
    if (matcher.empty()) return {};
    Walker walker(matcher, recursive, progress);
    walker.run(localPath(folder));
    if (stats) *stats = walker.stats;
    return walker.sortedPaths();
}

bool holdsMatch(const QString& folder, const QStringList& extensions) {
    const ExtensionMatcher matcher(extensions);
    DirStream dir(openFolder(localPath(folder)));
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
    DirStream dir(openFolder(path));
    if (!dir) return {};
    struct Named {
        std::string key;
        QString path;
    };
    std::vector<Named> found;
    const QString base = withoutTrailingSlash(folder);
    while (const dirent* entry = dir.next()) {
        if (isDotOrDotDot(entry->d_name) || entryKind(dir.fd(), entry) != Kind::Folder) continue;
        Named named;
        foldName(entry->d_name, named.key);
        named.path = childPath(base, QFile::decodeName(entry->d_name));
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
