#pragma once
// Copying, moving, renaming and deleting one file. No call ever leaves a partial file under the
// target's name or removes the source before its copy is complete and on disk: a copy is written
// to an unnamed (or hidden) file in the target folder, flushed, checked for size and only then
// given its name; a move across file systems removes the source after that.
//
// The calls block; the user interface runs them on a worker thread and watches OpProgress.

#include <QString>
#include <atomic>
#include <functional>

namespace zarvi::shell {

// Shared between the thread doing the work and the one watching it.
struct OpProgress {
    std::atomic<qint64> done{0};  // bytes copied so far
    std::atomic<qint64> total{0}; // bytes to copy; 0 for a rename
    std::atomic<bool> cancel{false};
    // Called on the working thread after each piece written (a seam for tests that must stop
    // a copy at a known point).
    std::function<void(qint64 done)> afterChunk;
};

struct OpResult {
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Done;
    int error = 0; // errno of a failure
    QString text;  // the system's text for it, or our own sentence for a refusal
    bool ok() const { return status == Status::Done; }
    bool cancelled() const { return status == Status::Cancelled; }
    static OpResult failed(int error);
    static OpResult refused(int error, const QString& text);
};

enum class Overwrite { Refuse, Replace };

// Why `path` may not be acted on as a file: EINVAL when it holds a NUL (the system would act on
// the part before it), EISDIR when it names a folder; 0 otherwise. Every call below and the
// trash check their file arguments so, and refuse before touching anything.
int fileArgumentError(const QString& path);

// Whether something (a file, a folder, a dangling link) has this path.
bool pathExists(const QString& path);

// Whether both paths name one file (the same device and inode), as on a file system that
// ignores letter case, or through a link.
bool sameFile(const QString& a, const QString& b);

// Whether both paths lie on one file system (for `to` that may not exist yet, its folder).
bool sameFileSystem(const QString& from, const QString& to);

// Copies the regular file `from` to `to`. With Overwrite::Refuse an existing `to` fails with
// EEXIST; with Replace it is swapped for the complete copy in one step. A copy onto the source
// itself is refused. Keeps the source's permission bits and modification time.
OpResult copyFile(const QString& from, const QString& to, Overwrite overwrite,
                  OpProgress* progress = nullptr);

// Moves `from` to `to`: one rename on one file system; across file systems a copy as above, then
// the source is removed.
OpResult moveFile(const QString& from, const QString& to, Overwrite overwrite,
                  OpProgress* progress = nullptr);

// Gives `from` the path `to`, never replacing another file. A change of letter case alone on a
// file system that ignores case is carried out.
OpResult renameFile(const QString& from, const QString& to);

// Removes the file for good.
OpResult deleteFile(const QString& path);

} // namespace zarvi::shell
