#include "platform/shell/mounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace zarvi::shell {
namespace {

// File systems that hold no user files of their own.
const QSet<QString>& pseudoFileSystems() {
    static const QSet<QString> names{
        "autofs",          "binfmt_misc", "bpf",       "cgroup",   "cgroup2", "configfs",
        "debugfs",         "devpts",      "devtmpfs",  "efivarfs", "fusectl", "hugetlbfs",
        "mqueue",          "nsfs",        "overlay",   "proc",     "pstore",  "ramfs",
        "rpc_pipefs",      "securityfs",  "selinuxfs", "sysfs",    "tmpfs",   "tracefs",
        "fuse.gvfsd-fuse", "fuse.portal"};
    return names;
}

bool isUnder(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + '/');
}

bool isSystemFolder(const QString& mountPoint) {
    if (isUnder(mountPoint, "/run/media")) return false;
    for (const char* folder : {"/proc", "/sys", "/dev", "/run", "/snap"})
        if (isUnder(mountPoint, QString::fromLatin1(folder))) return true;
    return false;
}

// mountinfo writes space, tab, newline and backslash in paths as octal escapes ("\040").
QString unescape(const QString& field) {
    if (!field.contains('\\')) return field;
    const QByteArray bytes = field.toUtf8();
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\\' && i + 3 < bytes.size() && isOctal(bytes[i + 1]) &&
            isOctal(bytes[i + 2]) && isOctal(bytes[i + 3])) {
            out +=
                char((bytes[i + 1] - '0') * 64 + (bytes[i + 2] - '0') * 8 + (bytes[i + 3] - '0'));
            i += 3;
        } else {
            out += bytes[i];
        }
    }
    return QString::fromUtf8(out);
}

DriveType classify(const QString& mountPoint, const QString& fsType, const QString& majorMinor,
                   const RemovableProbe& isRemovable) {
    if (fsType == "iso9660" || fsType == "udf") return DriveType::CdRom;
    if (isUnder(mountPoint, "/media") || isUnder(mountPoint, "/run/media"))
        return DriveType::Removable;
    if (isRemovable && isRemovable(majorMinor)) return DriveType::Removable;
    return DriveType::Fixed;
}

QByteArray readSmallFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(64).trimmed() : QByteArray();
}

// /sys/dev/block/<major:minor> links to the device; a partition's "removable" flag is on
// its disk, one folder up.
bool sysfsRemovable(const QString& majorMinor) {
    const QString device = QFileInfo("/sys/dev/block/" + majorMinor).canonicalFilePath();
    if (device.isEmpty()) return false;
    const QString disk =
        QFileInfo::exists(device + "/partition") ? QFileInfo(device).path() : device;
    return readSmallFile(disk + "/removable") == "1";
}

} // namespace

std::vector<Mount> parseMountInfo(const QString& text, const RemovableProbe& isRemovable) {
    std::vector<Mount> mounts;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        const qsizetype separator = fields.indexOf("-", 6);
        if (fields.size() < 7 || separator < 0 || separator + 1 >= fields.size()) continue;
        const QString majorMinor = fields[2];
        const QString mountPoint = unescape(fields[4]);
        const QString fsType = fields[separator + 1];
        const bool root = mountPoint == "/";
        if (!root && (pseudoFileSystems().contains(fsType) || isSystemFolder(mountPoint))) continue;
        if (!mountPoint.startsWith('/')) continue;

        const Mount mount{mountPoint, classify(mountPoint, fsType, majorMinor, isRemovable)};
        auto same = std::find_if(mounts.begin(), mounts.end(),
                                 [&](const Mount& m) { return m.root == mountPoint; });
        if (same != mounts.end())
            same->type = mount.type; // mounted over: the later mount is the one seen
        else if (root)
            mounts.insert(mounts.begin(), mount);
        else
            mounts.push_back(mount);
    }
    return mounts;
}

std::vector<Mount> mountPoints() {
    QFile file("/proc/self/mountinfo");
    // Files under /proc report size 0, so read until the end rather than by size.
    if (!file.open(QIODevice::ReadOnly)) return {{"/", DriveType::Fixed}};
    std::vector<Mount> mounts = parseMountInfo(QString::fromUtf8(file.readAll()), sysfsRemovable);
    // Bind mounts of single files (containers do this for /etc/hosts) are no roots.
    std::erase_if(mounts, [](const Mount& m) { return !QFileInfo(m.root).isDir(); });
    if (mounts.empty() || mounts.front().root != "/")
        mounts.insert(mounts.begin(), {"/", DriveType::Fixed});
    return mounts;
}

DriveType driveType(const QString& folder) {
    if (folder.isEmpty()) return DriveType::NoRoot;
    const QString clean = QDir::cleanPath(folder);
    for (const Mount& mount : mountPoints())
        if (mount.root == clean) return mount.type;
    return DriveType::NoRoot;
}

} // namespace zarvi::shell
