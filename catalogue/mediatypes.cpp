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

const std::array<TypeGroup, 9> kGroups{{
    {"Wav", true, {"wav"}},
    {"AIFF", true, {"aif", "aiff", "aifc"}},
    {"MPEG", true, {"mp2", "mpa", "mpe", "mpeg", "mpg", "m1v"}},
    {"MP3", true, {"mp3", "m3u"}},
    {"AU", true, {"au", "snd"}},
    {"AVI", true, {"avi"}},
    {"MOV", true, {"mov", "qt"}},
    {"MIDI", true, {"mid", "rmi", "midi"}},
    {"Images", false, {"bmp", "dib", "gif", "jpg", "jpeg", "ico", "cur", "emf", "wmf"}},
}};

struct IconRow {
    std::initializer_list<const char*> endings;
    const char* key;
};

// Endings are matched against the end of the whole path, case ignored; ".QT" keeps its dot so
// that a name merely ending in "qt" is not a QuickTime file.
const std::array<IconRow, 8> kIconRows{{
    {{"WAV"}, "filewav"},
    {{"AIF"}, "fileaif"},
    {{"MOV", ".QT"}, "filemov"},
    {{"MID", "RMI"}, "filemid"},
    {{"AVI"}, "fileavi"},
    {{"AU", "SND"}, "fileau"},
    {{"MP3", "MP2", "MPG", "MPEG", "M1V", "M3U", "ENC"}, "filempg"},
    {{"BMP", "DIB", "GIF", "JPG", "ICO", "CUR", "EMF", "WMF"}, "fileimage"},
}};

QString trimSpaces(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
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
    for (const TypeGroup& group : kGroups) {
        if (!settings::readBool(QStringLiteral("Options"), QLatin1String(group.key),
                                group.defaultOn))
            continue;
        for (const char* extension : group.extensions)
            list << QLatin1String(extension);
    }
    if (settings::readBool(QStringLiteral("Options"), QStringLiteral("Other"), false))
        list << splitOtherTypes(
            settings::read(QStringLiteral("Options"), QStringLiteral("OtherTypes")));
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
    return kImageEndings.contains(path.right(3).toLower());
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
                        "*.mov;*.qt;*.mid;*.rmi;*.asf;*.asx")},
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
    };
}

} // namespace zarvi::catalogue
