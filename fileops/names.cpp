#include "fileops/names.h"

#include <QFile>
#include <climits>

#include "platform/shell/local_name.h"

namespace zarvi::fileops {

QString nameRefusal(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("A file name cannot be empty.");
    if (name.contains(u'/')) return QStringLiteral("A file name cannot contain \"/\".");
    if (name.contains(QChar(0)))
        return QStringLiteral("A file name cannot contain a NUL character.");
    if (name == u"." || name == u"..")
        return QStringLiteral("\".\" and \"..\" name folders, not files.");
    // The limit counts the bytes the file system stores, not the characters.
    if (shell::encodeLocalName(name).size() > NAME_MAX)
        return QStringLiteral("The name is too long: a file name holds at most %1 bytes.")
            .arg(NAME_MAX);
    return {};
}

} // namespace zarvi::fileops
