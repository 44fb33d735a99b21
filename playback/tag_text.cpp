#include "playback/tag_text.h"

namespace zarvi::playback {

QList<TagItem> tagItems(const tags::TrackTags& t) {
    QList<TagItem> items;
    auto add = [&items](const char* label, const QString& value) {
        if (!value.isEmpty()) items.append({QLatin1String(label), value});
    };
    add("Title:", t.title);
    add("Artist:", t.artists.join(QStringLiteral("; ")));
    add("Album:", t.album);
    add("Track:", t.trackNumber > 0 ? QString::number(t.trackNumber) : QString());
    add("Year:", t.year > 0 ? QString::number(t.year) : QString());
    add("Genre:", t.genres.join(QStringLiteral("; ")));
    return items;
}

QString tagTooltip(const tags::TrackTags& t) {
    QStringList lines;
    for (const TagItem& item : tagItems(t))
        lines << item.label + u' ' + item.value;
    return lines.join(u'\n');
}

} // namespace zarvi::playback
