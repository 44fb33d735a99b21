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
// cannot be written, with the reason in `error` when given. Each use marks the file as used
// now; after a new file the cache is trimmed to its bounds, the longest unused first.
QString storeEmbeddedArt(const QByteArray& bytes, const QString& mime, const QString& dir,
                         QString* error = nullptr);

// What the art cache keeps at most: pictures and their bytes together.
inline constexpr int kArtCacheMaxFiles = 256;
inline constexpr qint64 kArtCacheMaxBytes = 64 * 1024 * 1024;

// Removes from `dir` the pictures this cache wrote (named by a hash) that were used longest
// ago, until at most `maxFiles` of them with at most `maxBytes` together are left. `keep` (a
// file name) always stays. Other files in `dir` are never touched.
void trimArtCache(const QString& dir, const QString& keep, int maxFiles = kArtCacheMaxFiles,
                  qint64 maxBytes = kArtCacheMaxBytes);

// A cover.*, folder.* or front.* picture (JPEG, PNG, GIF, BMP or WebP; any letter case) in
// `folder`, in that order of names; empty when there is none.
QString folderCover(const QString& folder);

} // namespace zarvi::tags
