#include "platform/tags/tag_worker.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/tags/cover_art.h"
#include "platform/tags/tag_file.h"

namespace zarvi::tags {

TrackTags readTrackTags(const QString& path, const QString& artDir) {
    TrackTags tags = readTagFile(path).value_or(TrackTags{});
    if (!tags.picture.isEmpty()) {
        tags.artPath = storeEmbeddedArt(tags.picture, tags.pictureMime, artDir);
        tags.artEmbedded = !tags.artPath.isEmpty();
        tags.artBytes = tags.picture.size();
        tags.picture.clear();
    }
    if (tags.artPath.isEmpty()) {
        const int slash = path.lastIndexOf(u'/');
        if (slash >= 0)
            tags.artPath = folderCover(slash == 0 ? QStringLiteral("/") : path.left(slash));
    }
    return tags;
}

struct TagWorker::Shared {
    std::mutex mutex;
    std::condition_variable wake; // a request came, or the owner is gone
    mutable std::condition_variable done;
    bool started = false;
    bool quit = false;
    std::optional<QString> pending;
    QString reading; // the path being read now
    std::optional<QString> donePath;
    TrackTags doneTags;
    TagWorker* receiver = nullptr; // null once the owner is gone

    void run(const QString& artDir) {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return quit || pending; });
            if (quit) return;
            const QString path = *std::exchange(pending, std::nullopt);
            reading = path;
            lock.unlock();
            TrackTags tags = readTrackTags(path, artDir);
            lock.lock();
            reading.clear();
            donePath = path;
            doneTags = tags;
            done.notify_all();
            // Posted while the owner cannot go away (it clears `receiver` under this lock); a
            // call still queued when it goes is dropped with it.
            if (TagWorker* to = receiver)
                QMetaObject::invokeMethod(
                    to, [to, path, tags] { Q_EMIT to->tagsRead(path, tags); },
                    Qt::QueuedConnection);
        }
    }
};

TagWorker::TagWorker(QObject* parent, const QString& artDir)
    : QObject(parent), shared_(std::make_shared<Shared>()),
      artDir_(artDir.isEmpty() ? artCacheDir() : artDir) {
    shared_->receiver = this;
}

TagWorker::~TagWorker() {
    const std::lock_guard lock(shared_->mutex);
    shared_->receiver = nullptr;
    shared_->quit = true;
    shared_->wake.notify_all();
}

void TagWorker::request(const QString& path) {
    const std::lock_guard lock(shared_->mutex);
    shared_->pending = path;
    if (!shared_->started) {
        shared_->started = true;
        // Detached: a read stuck on a dead file system must not keep the program from ending.
        std::thread([shared = shared_, dir = artDir_] { shared->run(dir); }).detach();
    }
    shared_->wake.notify_all();
}

std::optional<TrackTags> TagWorker::tagsOf(const QString& path, int waitMs) const {
    std::unique_lock lock(shared_->mutex);
    Shared& s = *shared_;
    s.done.wait_for(lock, std::chrono::milliseconds(waitMs), [&s, &path] {
        const bool underway = s.reading == path || (s.pending && *s.pending == path);
        return !underway || (s.donePath && *s.donePath == path);
    });
    if (s.donePath && *s.donePath == path) return s.doneTags;
    return std::nullopt;
}

} // namespace zarvi::tags
