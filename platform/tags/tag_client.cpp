// The program's readTagFile: loads zarvi-tags.so with the first file asked for (on the tag
// worker's thread) and reads through it. Without the module every file reads as untagged, with
// the reason as the error.

#include <QDebug>

#include "platform/modules/module_library.h"
#include "platform/tags/tag_file.h"
#include "platform/tags/tag_module.h"

namespace zarvi::tags {
namespace {

struct Loaded {
    const TagEntryPoints* reader = nullptr;
    QString error;
};

Loaded open() {
    std::string error;
    const auto* reader =
        modules::loadModuleTable<TagEntryPoints>(kTagModuleFile, kTagModuleEntry, error);
    if (!reader) qWarning("zarvi: no tag reader: %s", error.c_str());
    return {reader, QString::fromStdString(error)};
}

} // namespace

std::optional<TrackTags> readTagFile(const QString& path, QString* error) {
    static const Loaded loaded = open();
    if (loaded.reader) return loaded.reader->readTagFile(path, error);
    if (error) *error = loaded.error;
    return std::nullopt;
}

} // namespace zarvi::tags
