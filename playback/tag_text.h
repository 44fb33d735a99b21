#pragma once
// The texts of a file's tags, as the file box's tool tip and the details box show them.

#include <QList>
#include <QString>

#include "platform/tags/track_tags.h"

namespace zarvi::playback {

struct TagItem {
    QString label; // "Title:"
    QString value;
};

// Title, artist, album, track, year and genre, each that the tags give, in that order; several
// artists or genres are joined by "; ".
QList<TagItem> tagItems(const tags::TrackTags& tags);

// The tool tip's lines for the tags ("Title: Blue in Green" ...), "" when there are none.
QString tagTooltip(const tags::TrackTags& tags);

} // namespace zarvi::playback
