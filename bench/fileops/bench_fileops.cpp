// Copies and moves a large file with Zarvi's engine and with cp and mv, in turn, within one
// file system and across two, and prints the median whole-process times side by side.
//
//   bench-fileops [--rounds N] [--mib SIZE] WORKDIR [OTHERDIR]
//
// OTHERDIR must be on another file system; without it, and when run as root, a tmpfs is mounted
// for the run. Every engine copy is flushed to disk before it is named, cp and mv flush nothing,
// so the table also gives cp followed by "sync FILE", which pays for the same flush.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {

QString opTool;

double run(const QString& program, const QStringList& args) {
    QElapsedTimer clock;
    clock.start();
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "failed: %s %s\n", qPrintable(program), qPrintable(args.join(' ')));
        std::exit(1);
    }
    return clock.nsecsElapsed() / 1e9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

bool makeFile(const QString& path, qint64 mib) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 131 + 7);
    for (qint64 i = 0; i < mib; ++i) {
        block[0] = char(i);
        if (f.write(block) != block.size()) return false;
    }
    return f.flush();
}

dev_t deviceOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : 0;
}

struct Row {
    const char* name;
    std::vector<double> ours, theirs, theirsSynced;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int rounds = 5;
    qint64 mib = 1024;
    while (args.size() >= 2 && args.first().startsWith("--")) {
        const QString flag = args.takeFirst(), value = args.takeFirst();
        if (flag == "--rounds") rounds = value.toInt();
        if (flag == "--mib") mib = value.toLongLong();
    }
    if (args.isEmpty()) {
        std::fputs("usage: bench-fileops [--rounds N] [--mib SIZE] WORKDIR [OTHERDIR]\n", stderr);
        return 2;
    }
    opTool = QCoreApplication::applicationDirPath() + "/bench-fileops-op";
    QTemporaryDir work(args[0] + "/bench-fileops-XXXXXX");
    QTemporaryDir mountPoint(args[0] + "/bench-fileops-other-XXXXXX");
    QString other = args.value(1);
    bool mounted = false;
    if (other.isEmpty()) {
        const QByteArray options = "size=" + QByteArray::number(2 * mib + 64) + "m";
        mounted = ::mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", 0,
                          options.constData()) == 0;
        if (mounted) other = mountPoint.path();
    }
    const bool cross = !other.isEmpty() && deviceOf(other) != deviceOf(work.path());
    const QString src = work.filePath("source.bin");
    if (!makeFile(src, mib)) return 1;
    std::printf("%lld MiB, %d rounds; work folder %s%s%s\n", mib, rounds, qPrintable(work.path()),
                cross ? ", other file system " : "", cross ? qPrintable(other) : "");

    std::vector<Row> rows;
    const auto copyRow = [&](const char* name, const QString& target) {
        Row row{name, {}, {}, {}};
        for (int i = 0; i < rounds; ++i) {
            row.ours.push_back(run(opTool, {"copy", src, target}));
            QFile::remove(target);
            row.theirs.push_back(run("cp", {src, target}));
            QFile::remove(target);
            row.theirsSynced.push_back(run("cp", {src, target}) + run("sync", {target}));
            QFile::remove(target);
        }
        rows.push_back(row);
    };
    const auto moveRow = [&](const char* name, const QString& target) {
        Row row{name, {}, {}, {}};
        const auto back = [&] { run("mv", {target, src}); }; // untimed
        for (int i = 0; i < rounds; ++i) {
            row.ours.push_back(run(opTool, {"move", src, target}));
            back();
            row.theirs.push_back(run("mv", {src, target}));
            back();
            row.theirsSynced.push_back(run("mv", {src, target}) + run("sync", {target}));
            back();
        }
        rows.push_back(row);
    };
    copyRow("copy, one file system", work.filePath("copy.bin"));
    moveRow("move, one file system", work.filePath("moved.bin"));
    if (cross) {
        copyRow("copy, across file systems", other + "/copy.bin");
        moveRow("move, across file systems", other + "/moved.bin");
    }

    std::printf("%-28s %10s %10s %8s %14s %8s\n", "median wall seconds", "zarvi", "cp/mv", "ratio",
                "cp/mv + sync", "ratio");
    for (const Row& r : rows) {
        const double a = median(r.ours), b = median(r.theirs), c = median(r.theirsSynced);
        std::printf("%-28s %10.3f %10.3f %8.2f %14.3f %8.2f\n", r.name, a, b, a / b, c, a / c);
    }
    QFile::remove(src);
    if (mounted) ::umount2(QFile::encodeName(mountPoint.path()).constData(), MNT_DETACH);
    return 0;
}
