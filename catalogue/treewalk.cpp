#include "catalogue/treewalk.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "catalogue/direntries.h"
#include "catalogue/extensionmatcher.h"
#include "platform/shell/local_name.h"
#include <sys/stat.h>

namespace zarvi::catalogue {

namespace {

struct FolderId {
    dev_t dev;
    ino_t ino;
    bool operator==(const FolderId&) const = default;
};

struct FolderIdHash {
    size_t operator()(const FolderId& id) const {
        return std::hash<unsigned long long>()(id.ino) * 31u +
               std::hash<unsigned long long>()(id.dev);
    }
};

// One folder as read: its files and sub-folders, each list sorted by folded name. Sorting
// the whole folded paths gives the same order as merging these lists along the tree: within
// a folder a sub-folder's files sit where "name/" sorts among the folder's own file names.
struct Folder {
    std::string path; // as on disk, no trailing slash (the root stays "/")
    std::string segment;
    struct File {
        std::string key; // folded name
        std::string raw;
        QString path;
    };
    struct Child {
        std::string key; // folded name + "/"
        std::string raw;
        bool link = false;
        size_t node = 0;
    };
    std::vector<File> files;
    std::vector<Child> children;
    bool childrenFoldAlike = false;
    bool read = false; // its lists are complete and its children are in the tree
};

class TreeWalk {
public:
    TreeWalk(const ExtensionMatcher& matcher, bool recursive)
        : matcher_(matcher), recursive_(recursive) {}

    // Helper threads hold the walk with them: a cancelled walk returns at once, and a read
    // still blocked in the kernel (a slow share) ends on its own later.
    static void startHelpers(const std::shared_ptr<TreeWalk>& walk, int threads) {
        for (int i = 0; i < threads; ++i)
            std::thread([walk] { walk->work(); }).detach();
    }

    QStringList run(const std::string& root, int threads, const ScanProgress& progress,
                    const ScanCancel* cancel) {
        {
            std::lock_guard lock(mutex_); // the helpers may be looking at the queue already
            cancel_ = cancel;
            folders_.emplace_back();
            folders_.back().path = root;
            queue_.push_back(0);
        }
        wake_.notify_all();
        for (;;) {
            if (threads == 0) work();
            if (!waitForPhase(progress, cancel)) {
                stop();
                cancelled = true;
                break;
            }
            // The real tree is done: a linked folder only adds what was not seen yet. One link
            // at a time, in path order, so which path shows a shared target does not depend on
            // timing.
            std::unique_lock lock(mutex_);
            if (links_.empty()) break;
            std::sort(links_.begin(), links_.end(),
                      [this](size_t a, size_t b) { return folders_[a].path < folders_[b].path; });
            queue_.push_back(links_.front());
            links_.erase(links_.begin());
            wake_.notify_all();
        }
        stop();
        if (progress) progress(qsizetype(found_.load()));

        QStringList paths;
        paths.reserve(qsizetype(found_.load()));
        if (!merge(0, paths)) {
            paths.clear();
            wholeSort(paths);
        }
        return paths;
    }

    std::atomic<qsizetype> folders{0}, unreadable{0};
    bool cancelled = false;

private:
    // False when the walk was cancelled before this phase was over; a cancel that comes after
    // the last folder was read changes nothing.
    bool waitForPhase(const ScanProgress& progress, const ScanCancel* cancel) {
        std::unique_lock lock(mutex_);
        while (!(queue_.empty() && active_ == 0)) {
            if (cancel && cancel->load()) return false;
            idle_.wait_for(lock, std::chrono::milliseconds(10));
            if (progress) {
                lock.unlock();
                progress(qsizetype(found_.load()));
                lock.lock();
            }
        }
        return true;
    }

    // From here on no folder is taken or added: what merge reads stays as it is.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            cancel_ = nullptr; // the caller's, gone once the walk returns
        }
        wake_.notify_all();
    }

    // Takes folders from the queue until it is empty (or, for helper threads, until the walk
    // stops).
    void work() {
        const bool helper = std::this_thread::get_id() != caller_;
        std::unique_lock lock(mutex_);
        for (;;) {
            if (stopping_ || (cancel_ && cancel_->load())) return;
            if (queue_.empty()) {
                if (!helper) return;
                wake_.wait(lock);
                continue;
            }
            const size_t node = queue_.back();
            queue_.pop_back();
            ++active_;
            Folder& folder = folders_[node]; // a deque keeps references across growth
            const std::string path = folder.path;
            lock.unlock();
            read(path, folder);
            lock.lock();
            --active_;
            if (stopping_) return; // cancelled: this folder stays out of the result
            folder.read = true;
            for (Folder::Child& child : folder.children) {
                child.node = folders_.size();
                folders_.emplace_back();
                folders_.back().path = childPrefix(path) + child.raw;
                folders_.back().segment = child.raw;
                if (child.link)
                    links_.push_back(child.node);
                else
                    queue_.push_back(child.node);
            }
            if (!queue_.empty())
                wake_.notify_all();
            else if (active_ == 0)
                idle_.notify_all();
        }
    }

    void read(const std::string& path, Folder& folder) {
        DirStream dir(path);
        if (!dir) {
            ++unreadable;
            return;
        }
        if (recursive_) {
            struct stat st;
            if (fstat(dir.fd(), &st) != 0) return;
            std::lock_guard lock(seenMutex_);
            if (!seen_.insert({st.st_dev, st.st_ino}).second)
                return; // entered already: a loop, or a second way to the same folder
        }
        ++folders;
        const QString prefix = shell::decodeLocalName(childPrefix(path));
        std::string scratch;
        while (const dirent* entry = dir.next()) {
            const char* name = entry->d_name;
            if (isDotOrDotDot(name)) continue;
            const std::string_view nameView(name, strlen(name));
            const int count = matcher_.matchesRaw(nameView, scratch);
            if (count == 0 && !(recursive_ && maybeFolder(entry))) continue;
            const EntryKind kind = entryKind(dir.fd(), entry);
            if (kind == EntryKind::File && count > 0) {
                Folder::File file{std::string(), std::string(nameView), QString()};
                foldName(nameView, file.key);
                file.path = prefix + shell::decodeLocalName(nameView);
                for (int i = 1; i < count; ++i)
                    folder.files.push_back(file);
                folder.files.push_back(std::move(file));
            } else if (kind == EntryKind::Folder && recursive_) {
                Folder::Child child{std::string(), std::string(nameView), entry->d_type != DT_DIR};
                foldName(nameView, child.key);
                child.key += '/';
                folder.children.push_back(std::move(child));
            }
        }
        std::sort(folder.files.begin(), folder.files.end(),
                  [](const Folder::File& a, const Folder::File& b) {
                      return a.key != b.key ? a.key < b.key : a.raw < b.raw;
                  });
        std::sort(folder.children.begin(), folder.children.end(),
                  [](const Folder::Child& a, const Folder::Child& b) {
                      return a.key != b.key ? a.key < b.key : a.raw < b.raw;
                  });
        for (size_t i = 1; i < folder.children.size(); ++i)
            if (folder.children[i].key == folder.children[i - 1].key)
                folder.childrenFoldAlike = true;
        found_ += qsizetype(folder.files.size());
    }

    // Appends the files at and below `node` in order; false when two sub-folders somewhere
    // fold alike, as their files would interleave.
    bool merge(size_t node, QStringList& paths) {
        Folder& folder = folders_[node];
        if (!folder.read) return true; // not reached before a cancel
        if (folder.childrenFoldAlike) return false;
        auto file = folder.files.begin();
        for (const Folder::Child& child : folder.children) {
            for (; file != folder.files.end() && file->key < child.key; ++file)
                paths.append(std::move(file->path));
            if (!merge(child.node, paths)) return false;
        }
        for (; file != folder.files.end(); ++file)
            paths.append(std::move(file->path));
        return true;
    }

    void wholeSort(QStringList& paths) {
        struct Whole {
            std::string key, raw;
        };
        std::vector<Whole> all;
        const std::vector<Folder::File> none;
        for (const Folder& folder : folders_)
            for (const Folder::File& file : folder.read ? folder.files : none) {
                Whole whole{std::string(), childPrefix(folder.path) + file.raw};
                foldName(whole.raw, whole.key);
                all.push_back(std::move(whole));
            }
        std::sort(all.begin(), all.end(), [](const Whole& a, const Whole& b) {
            return a.key != b.key ? a.key < b.key : a.raw < b.raw;
        });
        for (const Whole& whole : all)
            paths.append(shell::decodeLocalName(whole.raw));
    }

    const ExtensionMatcher matcher_;
    const bool recursive_;
    const std::thread::id caller_ = std::this_thread::get_id();

    std::mutex mutex_; // guards folders_ (growth and the children lists), queue_, links_, cancel_
    std::condition_variable wake_, idle_;
    std::deque<Folder> folders_;
    std::vector<size_t> queue_, links_;
    int active_ = 0;
    bool stopping_ = false;
    const ScanCancel* cancel_ = nullptr;
    std::atomic<qsizetype> found_{0};

    std::mutex seenMutex_;
    std::unordered_set<FolderId, FolderIdHash> seen_;
};

} // namespace

QStringList walkTree(const std::string& root, const ExtensionMatcher& matcher, bool recursive,
                     int threads, const ScanProgress& progress, ScanStats* stats,
                     const ScanCancel* cancel) {
    const auto walk = std::make_shared<TreeWalk>(matcher, recursive);
    TreeWalk::startHelpers(walk, threads);
    QStringList paths = walk->run(root, threads, progress, cancel);
    if (stats) *stats = ScanStats{walk->folders.load(), walk->unreadable.load(), walk->cancelled};
    return paths;
}

} // namespace zarvi::catalogue
