#pragma once
// Reading tags off the UI thread. The window asks for the current file's tags; one thread of
// this object reads them (TagLib, the art cache, the folder's cover) and the answer comes back
// as a signal on the thread that owns this object. Only the newest request matters: one that
// has not started yet is replaced by the next. A file that hangs the reader (a stalled network
// folder) holds up only later tags, never the window, and not the program's exit.
//
//     auto* worker = new tags::TagWorker(owner);
//     connect(worker, &tags::TagWorker::tagsRead, owner, [](const QString& path, ...) {...});
//     worker->request(path);

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "platform/tags/track_tags.h"

namespace zarvi::tags {

// The tags of `path` with its cover as a local file (the embedded picture stored in `artDir`,
// or else the folder's cover); the picture's bytes are not kept. Blocks on the file.
TrackTags readTrackTags(const QString& path, const QString& artDir);

class TagWorker : public QObject {
    Q_OBJECT
public:
    // `artDir`: where embedded pictures are stored; empty: the user's art cache.
    explicit TagWorker(QObject* parent = nullptr, const QString& artDir = QString());
    ~TagWorker() override;

    // Reads `path`'s tags in the background; tagsRead follows.
    void request(const QString& path);
    // The tags of `path` once they are read, waiting at most `waitMs` while they are being read;
    // nothing when they are not read (yet), or another file was asked for since.
    std::optional<TrackTags> tagsOf(const QString& path, int waitMs = 0) const;

Q_SIGNALS:
    void tagsRead(const QString& path, const zarvi::tags::TrackTags& tags);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    QString artDir_;
};

} // namespace zarvi::tags
