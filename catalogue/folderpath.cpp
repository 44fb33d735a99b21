#include "catalogue/folderpath.h"

namespace zarvi::catalogue {

QString withoutTrailingSlash(const QString& folder) {
    qsizetype end = folder.size();
    while (end > 1 && folder.at(end - 1) == u'/')
        --end;
    return folder.left(end);
}

QString childPath(const QString& folder, const QString& name) {
    if (folder.endsWith(u'/')) return folder + name;
    return folder + u'/' + name;
}

QString pathBelow(const QString& folder, const QString& path) {
    const qsizetype skip = folder.endsWith(u'/') ? folder.size() : folder.size() + 1;
    return path.mid(skip);
}

QString parentFolder(const QString& folder) {
    const QString current = withoutTrailingSlash(folder);
    const qsizetype slash = current.lastIndexOf(u'/');
    if (slash < 0 || current == QLatin1String("/")) return QString();
    return slash == 0 ? QStringLiteral("/") : current.left(slash);
}

} // namespace zarvi::catalogue
