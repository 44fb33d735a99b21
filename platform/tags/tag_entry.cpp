// The one symbol the tag reader module exports: its table of entry points.

#include "platform/tags/tag_file.h"
#include "platform/tags/tag_module.h"

extern "C" __attribute__((visibility("default"))) const zarvi::tags::TagEntryPoints*
zarvi_tags_entry_points() {
    namespace tags = zarvi::tags;
    static const tags::TagEntryPoints table{ZARVI_VERSION, sizeof(tags::TagEntryPoints),
                                            tags::readTagFile};
    return &table;
}
