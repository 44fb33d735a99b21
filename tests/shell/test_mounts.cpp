#include <QtTest>

#include "platform/shell/mounts.h"
#include "tests/shell/shell_tests.h"

using namespace zarvi::shell;

namespace {

QString describe(const std::vector<Mount>& mounts) {
    QStringList out;
    for (const Mount& m : mounts)
        out << QString("%1=%2").arg(m.root).arg(int(m.type));
    return out.join(' ');
}

QString expected(std::initializer_list<std::pair<const char*, DriveType>> mounts) {
    QStringList out;
    for (const auto& [root, type] : mounts)
        out << QString("%1=%2").arg(root).arg(int(type));
    return out.join(' ');
}

} // namespace

void TestMounts::parsesTypicalDesktop() {
    const QString text = R"(22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw,errors=remount-ro
23 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw
24 22 0:22 / /sys rw shared:2 - sysfs sysfs rw
25 22 0:5 / /dev rw shared:3 - devtmpfs udev rw
26 25 0:23 / /dev/shm rw shared:4 - tmpfs tmpfs rw
27 22 0:24 / /run rw shared:5 - tmpfs tmpfs rw,size=1024k
28 24 0:25 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw
30 22 8:1 / /boot/efi rw shared:7 master:1 - vfat /dev/sda1 rw
31 22 8:3 / /home rw - ext4 /dev/sda3 rw
40 27 0:40 / /run/user/1000 rw - tmpfs tmpfs rw
41 40 0:41 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw
42 22 0:50 / /tmp rw - tmpfs tmpfs rw
43 22 7:5 / /snap/core/1 ro - squashfs /dev/loop5 ro
50 22 8:17 / /media/anna/USB\040STICK rw - vfat /dev/sdb1 rw
51 22 11:0 / /media/anna/CD ro - iso9660 /dev/sr0 ro
52 22 8:33 / /mnt/card rw - exfat /dev/sdc1 rw
53 27 8:49 / /run/media/bob/disk rw - ext4 /dev/sdd1 rw
54 22 7:0 / /mnt/iso ro - udf /dev/loop0 ro
55 22 8:65 / /srv/back\134slash rw - xfs /dev/sde1 rw
)";
    QStringList probed;
    const auto removable = [&](const QString& majorMinor) {
        probed << majorMinor;
        return majorMinor == "8:33";
    };
    QCOMPARE(describe(parseMountInfo(text, removable)),
             expected({{"/", DriveType::Fixed},
                       {"/boot/efi", DriveType::Fixed},
                       {"/home", DriveType::Fixed},
                       {"/media/anna/USB STICK", DriveType::Removable},
                       {"/media/anna/CD", DriveType::CdRom},
                       {"/mnt/card", DriveType::Removable},
                       {"/run/media/bob/disk", DriveType::Removable},
                       {"/mnt/iso", DriveType::CdRom},
                       {"/srv/back\\slash", DriveType::Fixed}}));
    QVERIFY(probed.contains("8:3"));
}

void TestMounts::rootFirstAndOverMounts() {
    // A container: overlay root listed after another mount; /data mounted over by a disc.
    const QString text = R"(600 590 0:60 / /data rw - ext4 /dev/vdb rw
601 590 0:45 / / rw,relatime - overlay overlay rw,lowerdir=/x
602 601 0:46 / /proc rw - proc proc rw
603 601 0:70 / /var/lib/docker/overlay2/x/merged rw - overlay overlay rw
604 600 11:0 / /data ro - iso9660 /dev/sr0 ro
)";
    QCOMPARE(describe(parseMountInfo(text)),
             expected({{"/", DriveType::Fixed}, {"/data", DriveType::CdRom}}));
}

void TestMounts::skipsMalformedLines() {
    const QString text = "garbage\n"
                         "1 2 3\n"
                         "10 1 8:1 / /no-separator rw shared:1 ext4 /dev/sda1 rw\n"
                         "11 1 8:1 / /no-type rw -\n"
                         "12 1 8:1 / relative rw - ext4 /dev/sda1 rw\n"
                         "13 1 8:1 / /ok rw - ext4 /dev/sda1 rw\n";
    QCOMPARE(describe(parseMountInfo(text)), expected({{"/ok", DriveType::Fixed}}));
    QVERIFY(parseMountInfo(QString()).empty());
}

void TestMounts::realSystemHasRootFirst() {
    const std::vector<Mount> mounts = mountPoints();
    QVERIFY(!mounts.empty());
    QCOMPARE(mounts.front().root, QString("/"));
    QStringList roots;
    for (const Mount& m : mounts) {
        QVERIFY2(!roots.contains(m.root), qPrintable(m.root));
        QVERIFY2(!m.root.startsWith("/proc") && !m.root.startsWith("/sys"), qPrintable(m.root));
        QVERIFY(m.type != DriveType::NoRoot);
        roots << m.root;
    }
}

void TestMounts::driveTypeOnlyForRoots() {
    const DriveType rootType = mountPoints().front().type;
    QCOMPARE(driveType("/"), rootType);
    QCOMPARE(driveType("//"), rootType);
    QCOMPARE(driveType(QString()), DriveType::NoRoot);
    QCOMPARE(driveType("relative"), DriveType::NoRoot);
    QCOMPARE(driveType("/proc"), DriveType::NoRoot);
    // A folder that is no mount root: the test's own working folder's own new sub-folder.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(driveType(dir.path()), DriveType::NoRoot);
}
