#pragma once
// A path as the command line, a drop or a recent folder hands it over: double quotes around it
// are not part of it, unless the name itself has them.

#include <QString>

#include "platform/shell/local_name.h"
#include <sys/stat.h>

namespace zarvi {

// Removes the double quotes at the start, one at a time, then those at the end. A path that
// names something as it stands is kept whole: on Linux a name may begin or end with a quote
// (a folder called it's "here").
inline QString withoutQuotes(QString path) {
    struct stat st {};
    if ((path.startsWith('"') || path.endsWith('"')) &&
        ::lstat(shell::encodeLocalName(path).constData(), &st) == 0)
        return path;
    while (path.startsWith('"'))
        path.remove(0, 1);
    while (path.endsWith('"'))
        path.chop(1);
    return path;
}

} // namespace zarvi
