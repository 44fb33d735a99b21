#pragma once
// Reading the tags of one file with TagLib: ID3v2 and ID3v1 (MP3), Vorbis comments (FLAC, Ogg
// Vorbis, Opus), MP4 atoms (M4A, M4B), ASF (WMA), APE and the RIFF tags of waves. It blocks
// on the file: call it on a worker thread, never on the UI thread.

#include <QString>
#include <optional>

#include "platform/tags/track_tags.h"

namespace zarvi::tags {

// The largest embedded picture kept; bigger ones (or a damaged size) are left out.
inline constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

// The file's tags and embedded picture (artPath is left empty); nothing when the path is not a
// regular file or TagLib cannot read it, with the reason in `error` when given.
std::optional<TrackTags> readTagFile(const QString& path, QString* error = nullptr);

} // namespace zarvi::tags
