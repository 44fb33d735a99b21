// bench-catalogue-scan [-r] [-q] FOLDER [EXTENSION...]: lists FOLDER (with every folder below
// it when -r is given) for the default media extensions, or for the ones named, and prints
// the sorted paths (-q: only the count), so that a listing can be timed as a whole process.

#include <QCoreApplication>
#include <cstdio>

#include "catalogue/filelistmodel.h"
#include "catalogue/folderscan.h"
#include "catalogue/mediatypes.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool recursive = args.removeAll(QStringLiteral("-r")) > 0;
    const bool quiet = args.removeAll(QStringLiteral("-q")) > 0;
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: bench-catalogue-scan [-r] [-q] FOLDER [EXTENSION...]\n");
        return 2;
    }
    const QString folder = args.takeFirst();
    const QStringList extensions = !args.isEmpty() ? args : zarvi::catalogue::defaultExtensions();
    zarvi::catalogue::ScanStats stats;
    const zarvi::catalogue::PathList files =
        zarvi::catalogue::scanFolder(folder, extensions, recursive, {}, &stats);
    // The file box's fill is part of a listing.
    zarvi::FileListModel model;
    model.setFiles(files, folder, zarvi::FileListModel::Caption::PathBelowFolder);
    if (quiet) {
        std::printf("%lld files in %lld folders (%lld unreadable)\n",
                    static_cast<long long>(model.rowCount()), static_cast<long long>(stats.folders),
                    static_cast<long long>(stats.unreadable));
        return 0;
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QByteArrayView bytes = files.bytesAt(i);
        std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
