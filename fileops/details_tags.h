#pragma once
// The "Tags" block that ends the details text: the file's tags and where its cover comes from.

#include <QLocale>
#include <QString>

#include "platform/tags/track_tags.h"

namespace zarvi::fileops {

// `details` with the block appended after an empty line: "Tags:", then one line per field
// (CR LF, label, tabs, value) and the cover art. Unchanged when the tags hold nothing.
QString withTagsBlock(const QString& details, const tags::TrackTags& tags,
                      const QLocale& locale = QLocale());

} // namespace zarvi::fileops
