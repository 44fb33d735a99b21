#pragma once
// The user's XDG base folders, read from the environment at every call so that a changed
// variable takes effect (GLib keeps the first value it saw for the whole process).

#include <QDir>
#include <QString>

namespace zarvi::shell {

// $variable when it is set to an absolute path, else $HOME/`belowHome`.
inline QString xdgUserDir(const char* variable, const char* belowHome) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + '/' + QString::fromLatin1(belowHome));
}

inline QString xdgDataHome() {
    return xdgUserDir("XDG_DATA_HOME", ".local/share");
}
inline QString xdgConfigHome() {
    return xdgUserDir("XDG_CONFIG_HOME", ".config");
}

} // namespace zarvi::shell
