#pragma once
// The folder and the name of a path in system bytes, as dirname and basename take them: the
// folder of a bare name is "." (the current folder), of "/x" it is "/".

#include <QByteArray>

namespace zarvi::shell {

inline QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return ".";
    if (slash == 0) return "/";
    return path.left(slash);
}

inline QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace zarvi::shell
