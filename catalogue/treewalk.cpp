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
#include <malloc.h>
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
    // The files' names and their folded forms (the sort keys, made once per file), each in
    // one block; a file is where its two strings lie in the blocks. Both blocks go with the
    // walk: the list keeps only the whole paths.
    std::string names, keys;
    struct File {
        uint32_t name, key;
        uint16_t nameLength, keyLength; // a name is at most 255 bytes, its folded form 3 times that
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

    std::string_view name(const File& file) const {
        return std::string_view(names).substr(file.name, file.nameLength);
    }
    std::string_view key(const File& file) const {
        return std::string_view(keys).substr(file.key, file.keyLength);
    }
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

    PathList run(const std::string& root, int threads, const ScanProgress& progress,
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

        PathList paths = listing();
        releaseScratch();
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
        std::string scratch, folded;
        while (const dirent* entry = dir.next()) {
            const char* name = entry->d_name;
            if (isDotOrDotDot(name)) continue;
            const std::string_view nameView(name, strlen(name));
            const int count = matcher_.matchesRaw(nameView, scratch);
            if (count == 0 && !(recursive_ && maybeFolder(entry))) continue;
            const EntryKind kind = entryKind(dir.fd(), entry);
            if (kind == EntryKind::File && count > 0) {
                foldName(nameView, folded);
                const Folder::File file{uint32_t(folder.names.size()), uint32_t(folder.keys.size()),
                                        uint16_t(nameView.size()), uint16_t(folded.size())};
                folder.names += nameView;
                folder.keys += folded;
                folder.files.insert(folder.files.end(), size_t(count), file);
            } else if (kind == EntryKind::Folder && recursive_) {
                Folder::Child child{std::string(), std::string(nameView), entry->d_type != DT_DIR};
                foldName(nameView, child.key);
                child.key += '/';
                folder.children.push_back(std::move(child));
            }
        }
        std::sort(folder.files.begin(), folder.files.end(),
                  [&folder](const Folder::File& a, const Folder::File& b) {
                      const std::string_view keyA = folder.key(a), keyB = folder.key(b);
                      return keyA != keyB ? keyA < keyB : folder.name(a) < folder.name(b);
                  });
        std::sort(folder.children.begin(), folder.children.end(),
                  [](const Folder::Child& a, const Folder::Child& b) {
                      return a.key != b.key ? a.key < b.key : a.raw < b.raw;
                  });
        for (size_t i = 1; i < folder.children.size(); ++i)
            if (folder.children[i].key == folder.children[i - 1].key)
                folder.childrenFoldAlike = true;
        // What stays until the merge is held at its size; a folder without sub-folders needs
        // its keys no more, as nothing is merged between its files.
        if (folder.children.empty())
            std::string().swap(folder.keys);
        else
            folder.keys.shrink_to_fit();
        folder.names.shrink_to_fit();
        folder.files.shrink_to_fit();
        found_ += qsizetype(folder.files.size());
    }

    // Gives what the walk read back to the system once the list is made: the folders' names
    // and the folder identities were allocated a folder at a time on the helpers, and once
    // freed in small pieces the allocator would keep them for the process. A cancelled walk
    // may still have a read in flight on a helper, and keeps them until it ends.
    void releaseScratch() {
        {
            std::lock_guard lock(mutex_);
            if (active_ != 0) return;
            std::deque<Folder>().swap(folders_);
            std::vector<size_t>().swap(queue_);
            std::vector<size_t>().swap(links_);
        }
        {
            std::lock_guard lock(seenMutex_);
            decltype(seen_)().swap(seen_);
        }
        // A small walk leaves too little behind to be worth a pass over the whole heap.
        constexpr qsizetype kWorthTrimming = 10000;
        if (found_.load() + folders.load() >= kWorthTrimming) malloc_trim(0);
    }

    // The whole paths of the files read, in order, in a block allocated once at its size.
    PathList listing() {
        qsizetype count = 0, bytes = 0;
        bool foldAlike = false;
        for (const Folder& folder : folders_) {
            if (!folder.read) continue; // not reached before a cancel
            count += qsizetype(folder.files.size());
            bytes += qsizetype(folder.files.size() * childPrefix(folder.path).size());
            for (const Folder::File& file : folder.files)
                bytes += file.nameLength;
            foldAlike = foldAlike || folder.childrenFoldAlike;
        }
        PathList::Builder paths;
        paths.reserve(count, bytes);
        // Where two sub-folders fold alike their files interleave, and only a sort of the
        // whole paths puts them in order.
        if (foldAlike)
            wholeSort(paths);
        else
            merge(0, paths);
        return paths.take();
    }

    // Appends the files at and below `node` in order.
    void merge(size_t node, PathList::Builder& paths) {
        const Folder& folder = folders_[node];
        if (!folder.read) return;
        const std::string prefix = childPrefix(folder.path);
        auto file = folder.files.begin();
        for (const Folder::Child& child : folder.children) {
            for (; file != folder.files.end() && folder.key(*file) < child.key; ++file)
                paths.append(prefix, folder.name(*file));
            merge(child.node, paths);
        }
        for (; file != folder.files.end(); ++file)
            paths.append(prefix, folder.name(*file));
    }

    void wholeSort(PathList::Builder& paths) {
        // Every whole path and its folded form, each in one block.
        struct Whole {
            size_t path, key;
            uint32_t pathLength, keyLength;
        };
        std::string wholePaths, keys, folded;
        std::vector<Whole> all;
        for (const Folder& folder : folders_) {
            if (!folder.read) continue;
            const std::string prefix = childPrefix(folder.path);
            for (const Folder::File& file : folder.files) {
                const size_t start = wholePaths.size();
                wholePaths.append(prefix).append(folder.name(file));
                foldName(std::string_view(wholePaths).substr(start), folded);
                all.push_back({start, keys.size(), uint32_t(wholePaths.size() - start),
                               uint32_t(folded.size())});
                keys += folded;
            }
        }
        const auto path = [&](const Whole& w) {
            return std::string_view(wholePaths).substr(w.path, w.pathLength);
        };
        const auto key = [&](const Whole& w) {
            return std::string_view(keys).substr(w.key, w.keyLength);
        };
        std::sort(all.begin(), all.end(), [&](const Whole& a, const Whole& b) {
            return key(a) != key(b) ? key(a) < key(b) : path(a) < path(b);
        });
        for (const Whole& whole : all)
            paths.append(path(whole));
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

PathList walkTree(const std::string& root, const ExtensionMatcher& matcher, bool recursive,
                  int threads, const ScanProgress& progress, ScanStats* stats,
                  const ScanCancel* cancel) {
    const auto walk = std::make_shared<TreeWalk>(matcher, recursive);
    TreeWalk::startHelpers(walk, threads);
    PathList paths = walk->run(root, threads, progress, cancel);
    if (stats) *stats = ScanStats{walk->folders.load(), walk->unreadable.load(), walk->cancelled};
    return paths;
}

} // namespace zarvi::catalogue
