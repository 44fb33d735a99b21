#pragma once
// The names a network location's folders go by: the location's URI as the user gave it, with
// the names below it, for every folder of the location's mount (its share); the local path
// (GVfs's FUSE folder) stays the name of anything outside it.

#include <QString>

namespace zarvi::catalogue {

struct LocationRoot {
    QString uri;         // as given: smb://nas/music/rock
    QString folder;      // its local folder (or file)
    QString mountFolder; // the local folder of its mount, at or above `folder`; empty: `folder`
};

// The URI of a local folder in the location's mount: the given URI with the names below it
// (escaped as GIO spells them: "%", "?", "#", blanks, controls and bytes that are not UTF-8),
// or with as many names fewer as the folder lies above it. Any other folder is returned as it
// is.
QString locationName(const LocationRoot& root, const QString& folder);

} // namespace zarvi::catalogue
