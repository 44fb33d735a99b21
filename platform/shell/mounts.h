#pragma once
// Mount points of the real file systems, standing in for drive roots and drive types.

#include <QString>
#include <functional>
#include <vector>

namespace zarvi::shell {

// Values of the platform's drive types that callers compare against.
enum class DriveType { NoRoot = 1, Removable = 2, Fixed = 3, CdRom = 5 };

struct Mount {
    QString root;
    DriveType type;
};

// Tells whether the block device with the given "major:minor" number is removable.
using RemovableProbe = std::function<bool(const QString& majorMinor)>;

// Parses the text of /proc/self/mountinfo. Pseudo and memory file systems (proc, sysfs,
// cgroup, tmpfs...) and mounts below /proc, /sys, /dev and /run (except /run/media) are left
// out; "/" always counts and comes first, the others follow in mount order, each root once.
// Removable: below /media or /run/media, or on a device the probe calls removable.
// CdRom: iso9660 or udf. Fixed: everything else.
std::vector<Mount> parseMountInfo(const QString& text, const RemovableProbe& isRemovable = {});

// The mounts of this system (parseMountInfo on /proc/self/mountinfo, removable devices read
// from /sys), keeping only roots that are folders.
std::vector<Mount> mountPoints();

// The type of `folder` when it is a mount root (after removing a trailing "/"), else NoRoot.
DriveType driveType(const QString& folder);

} // namespace zarvi::shell
