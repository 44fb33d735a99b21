#pragma once
// A path as the command line, a drop or a recent folder hands it over: double quotes around it
// are not part of it.

#include <QString>

namespace zarvi {

// Removes the double quotes at the start, one at a time, then those at the end.
inline QString withoutQuotes(QString path) {
    while (path.startsWith('"'))
        path.remove(0, 1);
    while (path.endsWith('"'))
        path.chop(1);
    return path;
}

} // namespace zarvi
