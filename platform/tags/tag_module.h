#pragma once
// The tag reader as a module (zarvi-tags.so, see platform/modules): TagLib is loaded with the
// first file whose tags are read, on the tag worker's thread. The program's own readTagFile
// (tag_client.cpp) loads the module and calls on through this table.

#include <QString>
#include <cstddef>
#include <optional>

#include "platform/tags/track_tags.h"

namespace zarvi::tags {

inline constexpr char kTagModuleFile[] = "zarvi-tags.so";
inline constexpr char kTagModuleEntry[] = "zarvi_tags_entry_points";

struct TagEntryPoints {
    // The module of another build is refused: the table's layout is the build's own.
    const char* version;
    std::size_t size;
    std::optional<TrackTags> (*readTagFile)(const QString& path, QString* error);
};

} // namespace zarvi::tags

// The module's one exported symbol.
extern "C" const zarvi::tags::TagEntryPoints* zarvi_tags_entry_points();
