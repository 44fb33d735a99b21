#pragma once
// The picture of a mount root in the folder box, by its drive type.

#include <QString>

#include "platform/shell/mounts.h"

namespace zarvi {

// "removable", "drive" or "cdrom"; `otherwise` for a folder that is no mount root.
inline QString driveIconKey(shell::DriveType type, const QString& otherwise) {
    switch (type) {
    case shell::DriveType::Removable:
        return QStringLiteral("removable");
    case shell::DriveType::Fixed:
        return QStringLiteral("drive");
    case shell::DriveType::CdRom:
        return QStringLiteral("cdrom");
    default:
        return otherwise;
    }
}

} // namespace zarvi
