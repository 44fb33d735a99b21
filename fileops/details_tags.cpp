#include "fileops/details_tags.h"

#include "fileops/details.h"
#include "platform/shell/local_name.h"
#include "playback/tag_text.h"

namespace zarvi::fileops {

QString withTagsBlock(const QString& details, const tags::TrackTags& tags, const QLocale& locale) {
    if (tags.isEmpty()) return details;
    const QString crLf = QStringLiteral("\r\n");
    QString text = details;
    // One empty line before the block, whether the text ends with its line break (the file
    // block alone) or not (after the device's items).
    text += details.endsWith(crLf) ? crLf : crLf + crLf;
    text += QStringLiteral("Tags:");
    for (const playback::TagItem& item : playback::tagItems(tags))
        text += crLf + item.label + QStringLiteral("\t\t") + item.value;
    if (!tags.artPath.isEmpty()) {
        const QString cover =
            tags.artEmbedded
                ? QStringLiteral("embedded, ") + sizeText(tags.artBytes, locale)
                : shell::readableName(tags.artPath.mid(tags.artPath.lastIndexOf(u'/') + 1));
        text += crLf + QStringLiteral("Cover art:\t") + cover;
    }
    return text;
}

} // namespace zarvi::fileops
