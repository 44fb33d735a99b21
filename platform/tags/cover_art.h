#pragma once
// Cover pictures as local files, for clients that take a picture by URL (the desktop's sound
// menu): an embedded picture stored once in the art cache, named by a hash of its bytes, or
// the cover picture a folder keeps beside its files.

#include <QByteArray>
#include <QString>

namespace zarvi::tags {

// $XDG_CACHE_HOME/zarvi/art (default ~/.cache/zarvi/art).
QString artCacheDir();

// The file in `dir` that holds `bytes`: written atomically the first time (the name is the
// SHA-256 of the bytes and an ending for `mime`), found again every later time. Empty when it
// cannot be written, with the reason in `error` when given.
QString storeEmbeddedArt(const QByteArray& bytes, const QString& mime, const QString& dir,
                         QString* error = nullptr);

// A cover.*, folder.* or front.* picture (JPEG, PNG, GIF, BMP or WebP; any letter case) in
// `folder`, in that order of names; empty when there is none.
QString folderCover(const QString& folder);

} // namespace zarvi::tags
