#include "catalogue/mediatypes.h"

#include <array>

#include "platform/settings/settings.h"

namespace zarvi::catalogue {

namespace {

struct TypeGroup {
    const char* key;
    bool defaultOn;
    std::initializer_list<const char*> extensions;
};

const std::array<TypeGroup, 13> kGroups{{
    {"Wav", true, {"wav"}},
    {"AIFF", true, {"aif", "aiff", "aifc"}},
    {"MPEG", true, {"mp2", "mpa", "mpe", "mpeg", "mpg", "m1v"}},
    {"MP3", true, {"mp3", "m3u"}},
    {"AU", true, {"au", "snd"}},
    {"AVI", true, {"avi"}},
    {"MOV", true, {"mov", "qt"}},
    {"MIDI", true, {"mid", "rmi", "midi"}},
    {"Images", false, {"bmp", "dib", "gif", "jpg", "jpeg", "ico", "cur", "emf", "wmf"}},
    // Today's files, after the groups above so that their order stays.
    {"LosslessOgg", true, {"flac", "ogg", "oga", "opus", "spx", "wv", "ape", "mka"}},
    {"AACWMA", true, {"m4a", "m4b", "aac", "wma"}},
    {"WebVideo", true, {"mkv", "mp4", "m4v", "webm", "ogv", "wmv", "flv", "3gp", "ts"}},
    {"MorePictures", false, {"png", "webp", "tif", "tiff", "tga", "xpm", "svg"}},
}};

constexpr std::size_t kFirstTodaysGroup = 9; // "LosslessOgg"

// The still-image endings of "MorePictures", matched as the whole extension: "tiff" would
// otherwise end ".aiff" too.
const std::array<const char*, 7> kMorePictures{"png", "webp", "tif", "tiff", "tga", "xpm", "svg"};

struct IconRow {
    std::initializer_list<const char*> endings;
    const char* key;
};

// Endings are matched against the end of the whole path, case ignored; ".QT" keeps its dot so
// that a name merely ending in "qt" is not a QuickTime file.
const std::array<IconRow, 12> kIconRows{{
    {{"WAV"}, "filewav"},
    {{"AIF"}, "fileaif"},
    {{"MOV", ".QT"}, "filemov"},
    {{"MID", "RMI"}, "filemid"},
    {{"AVI"}, "fileavi"},
    {{"AU", "SND"}, "fileau"},
    {{"MP3", "MP2", "MPG", "MPEG", "M1V", "M3U", "ENC"}, "filempg"},
    {{"BMP", "DIB", "GIF", "JPG", "ICO", "CUR", "EMF", "WMF"}, "fileimage"},
    // The newer types carry their dot: ".TS" must not take a name that merely ends in "ts".
    {{".FLAC", ".OGG", ".OGA", ".OPUS", ".SPX", ".WV", ".APE", ".MKA"}, "filelossless"},
    {{".M4A", ".M4B", ".AAC", ".WMA"}, "fileaac"},
    {{".MKV", ".MP4", ".M4V", ".WEBM", ".OGV", ".WMV", ".FLV", ".3GP", ".TS"}, "filewebvideo"},
    {{".PNG", ".WEBP", ".TIF", ".TIFF", ".TGA", ".XPM", ".SVG"}, "filepicture"},
}};

QString trimSpaces(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

// "*.flac;*.ogg;..." for a group's extensions.
QString patterns(const TypeGroup& group) {
    QStringList list;
    for (const char* extension : group.extensions)
        list << QStringLiteral("*.") + QLatin1String(extension);
    return list.join(u';');
}

} // namespace

QStringList splitOtherTypes(const QString& otherTypes) {
    QStringList entries;
    QString rest = trimSpaces(otherTypes);
    while (!rest.isEmpty()) {
        const qsizetype space = rest.indexOf(u' ');
        if (space < 0) {
            entries << rest;
            break;
        }
        entries << rest.left(space);
        rest = rest.mid(space + 1);
    }
    return entries;
}

QStringList defaultExtensions() {
    QStringList list;
    for (const TypeGroup& group : kGroups)
        if (group.defaultOn)
            for (const char* extension : group.extensions)
                list << QLatin1String(extension);
    return list;
}

QStringList GetExtensions() {
    QStringList list;
    QStringList todays; // the extensions of today's groups that are on
    for (std::size_t i = 0; i < kGroups.size(); ++i) {
        const TypeGroup& group = kGroups[i];
        if (!settings::readBool(QStringLiteral("Options"), QLatin1String(group.key),
                                group.defaultOn))
            continue;
        for (const char* extension : group.extensions) {
            list << QLatin1String(extension);
            if (i >= kFirstTodaysGroup) todays << QLatin1String(extension);
        }
    }
    if (settings::readBool(QStringLiteral("Options"), QStringLiteral("Other"), false))
        // Before today's groups a user typed their endings here; such an entry would now
        // list every file twice, so the group's entry stands for it.
        for (const QString& entry : splitOtherTypes(
                 settings::read(QStringLiteral("Options"), QStringLiteral("OtherTypes"))))
            if (!todays.contains(entry, Qt::CaseInsensitive)) list << entry;
    return list;
}

QString FileIconKey(const QString& path) {
    for (const IconRow& row : kIconRows)
        for (const char* ending : row.endings)
            if (path.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
                return QLatin1String(row.key);
    return QStringLiteral("file");
}

bool IsImageFile(const QString& path) {
    static const QStringList kImageEndings{"bmp", "dib", "gif", "jpg", "ico", "cur", "emf", "wmf"};
    if (kImageEndings.contains(path.right(3).toLower())) return true;
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0 || path.indexOf(u'/', dot) >= 0) return false;
    const QStringView extension = QStringView(path).mid(dot + 1);
    for (const char* picture : kMorePictures)
        if (extension.compare(QLatin1String(picture), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QVector<OpenFilter> openFilters(const QStringList& extensionList) {
    QStringList preferred;
    preferred.reserve(extensionList.size());
    for (const QString& extension : extensionList)
        preferred << QStringLiteral("*.") + extension;
    return {
        {QStringLiteral("Preferred types"), preferred.join(u';')},
        {QStringLiteral("All supported types"),
         QStringLiteral("*.wav;*.aif;*.aiff;*.aifc;*.au;*.snd;*.mp*;*.m3u;*.m1v;*.enc;*.avi;"
                        "*.mov;*.qt;*.mid;*.rmi;*.asf;*.asx;") +
             patterns(kGroups[kFirstTodaysGroup]) + u';' +
             patterns(kGroups[kFirstTodaysGroup + 1]) + u';' +
             patterns(kGroups[kFirstTodaysGroup + 2])},
        {QStringLiteral("Audio files"), QStringLiteral("*.wav;*.snd;*.au;*.aif;*.aifc;*.aiff")},
        {QStringLiteral("Wave"), QStringLiteral("*.wav")},
        // No dot before "aifc": the filter has always matched any name ending in "aifc".
        {QStringLiteral("AIFF"), QStringLiteral("*.aif;*.aiff;*aifc")},
        {QStringLiteral("QuickTime"), QStringLiteral("*.mov;*.qt")},
        {QStringLiteral("Next/Sun"), QStringLiteral("*.au;*.snd")},
        {QStringLiteral("MIDI"), QStringLiteral("*.mid;*.rmi")},
        {QStringLiteral("MPEG"), QStringLiteral("*.mp*;*.m3u;*.m1v")},
        {QStringLiteral("Video for Windows (AVI)"), QStringLiteral("*.avi")},
        {QStringLiteral("All files"), QStringLiteral("*.*")},
        // After "All files", so that a stored "FilterIndex" still names the filter it named.
        {QStringLiteral("Lossless and Ogg audio"), patterns(kGroups[kFirstTodaysGroup])},
        {QStringLiteral("AAC and Windows Media"), patterns(kGroups[kFirstTodaysGroup + 1])},
        {QStringLiteral("Web and phone video"), patterns(kGroups[kFirstTodaysGroup + 2])},
        {QStringLiteral("More pictures"), patterns(kGroups[kFirstTodaysGroup + 3])},
    };
}

} // namespace zarvi::catalogue
