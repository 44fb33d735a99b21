#include "platform/mci/command_text.h"

namespace zarvi::mci {

QString quotedName(const QString& name) {
    QString text = name;
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

QString openCommand(const QString& path, const QString& alias, const QString& type) {
    QString command =
        QStringLiteral("open ") + quotedName(path) + QStringLiteral(" alias ") + alias;
    if (!type.isEmpty()) command += QStringLiteral(" type ") + type;
    return command;
}

} // namespace zarvi::mci
