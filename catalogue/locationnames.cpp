#include "catalogue/locationnames.h"

#include <QStringList>
#include <optional>

#include "catalogue/folderpath.h"
#include "platform/shell/local_name.h"

namespace zarvi::catalogue {

namespace {

// The names of `path` below `folder`, or nullopt when it does not lie there.
std::optional<QStringList> namesBelow(const QString& folder, const QString& path) {
    if (path == folder) return QStringList();
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    if (!path.startsWith(prefix)) return std::nullopt;
    return path.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts);
}

bool keptInUri(QChar c) {
    if (c.unicode() >= 0x80) return !c.isSurrogate();
    return c.isLetterOrNumber() || QStringView(u"-._~!$&'()*+,;=:@").contains(c);
}

QString escapedName(const QString& name) {
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // A character outside the basic plane is a valid pair and kept whole.
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            out += name.mid(i++, 2);
            continue;
        }
        if (keptInUri(c)) {
            out += c;
            continue;
        }
        for (const char byte : shell::encodeLocalName(QString(c)))
            out += QStringLiteral("%%1").arg(quint8(byte), 2, 16, QChar(u'0')).toUpper();
    }
    return out;
}

// Where the URI's path begins: after "scheme://authority".
qsizetype pathStart(const QString& uri) {
    const qsizetype authority = uri.indexOf(QStringLiteral("://")) + 3;
    const qsizetype slash = uri.indexOf(u'/', authority);
    return slash < 0 ? uri.size() : slash;
}

} // namespace

QString locationName(const LocationRoot& root, const QString& folder) {
    if (root.uri.isEmpty() || root.folder.isEmpty()) return folder;
    const QString base = withoutTrailingSlash(root.folder);
    QString mount = withoutTrailingSlash(root.mountFolder);
    if (mount.isEmpty() || !namesBelow(mount, base)) mount = base;
    const QString path = withoutTrailingSlash(folder);
    const std::optional<QStringList> inMount = namesBelow(mount, path);
    if (!inMount) return folder;
    if (path == base) return root.uri;
    // The given URI's last names are the base's names below the mount, one for one.
    const QStringList baseNames = *namesBelow(mount, base);
    qsizetype common = 0;
    while (common < baseNames.size() && common < inMount->size() &&
           baseNames.at(common) == inMount->at(common))
        ++common;
    QString uri = root.uri;
    while (uri.size() > pathStart(uri) + 1 && uri.endsWith(u'/'))
        uri.chop(1);
    for (qsizetype up = baseNames.size() - common; up > 0; --up) {
        const qsizetype slash = uri.lastIndexOf(u'/');
        if (slash < pathStart(uri)) return folder; // the URI has fewer names than the folder
        uri.truncate(slash);
    }
    if (uri.endsWith(u'/')) uri.chop(1);
    for (qsizetype i = common; i < inMount->size(); ++i)
        uri += u'/' + escapedName(inMount->at(i));
    return uri.size() > pathStart(uri) ? uri : uri + u'/';
}

} // namespace zarvi::catalogue
