// bench-catalogue-window-memory TREE [EXTENSION...]: the memory a listing holds in the main
// window. The window starts offscreen with the "subdir" button down and lists an empty folder,
// then TREE (every file with a dot in its name unless extensions are named); the resident set
// after each listing gives the bytes per listed file, printed beside the mean length of the
// listed paths in bytes and the peak resident set of the process.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/shell/local_name.h"
#include "tests/app/apptesting.h"

namespace {

// A figure of /proc/self/status ("VmRSS", "VmHWM") in kilobytes.
long statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ':', 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Lets the window finish what the listing queued (repaints, deferred layouts).
void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    // Settings and recent folders go to a home of the benchmark's own.
    QTemporaryDir home, empty;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: bench-catalogue-window-memory TREE [EXTENSION...]\n");
        return 2;
    }
    const QString tree = args.takeFirst();
    zarvi::setMessageSink([](QMessageBox::Icon, const QString&) {});
    zarvi::Form1 w{QString()};
    w.show();
    w.Inizializzazione();
    zarvi::testing::press(w, "subdir", true);
    w.context()->setExtensionList(args.isEmpty() ? QStringList{QStringLiteral("*")} : args);

    w.context()->setCurrentFolder(empty.path());
    w.Lista();
    settle();
    const long emptyKb = statusKb("VmRSS");

    QElapsedTimer listing;
    listing.start();
    w.context()->setCurrentFolder(tree);
    w.Lista();
    zarvi::testing::named(w).cmbWav->repaint();
    const qint64 listingMs = listing.elapsed();
    settle();
    const long listedKb = statusKb("VmRSS");

    const auto& files = w.context()->FileList();
    const qsizetype count = w.context()->listIsEmpty() ? 0 : files.size();
    double pathBytes = 0;
    for (qsizetype i = 0; i < count; ++i)
        pathBytes += double(zarvi::shell::encodeLocalName(files.at(i)).size());
    const double perFile = count ? double(listedKb - emptyKb) * 1024.0 / double(count) : 0;
    const double meanPath = count ? pathBytes / double(count) : 0;
    std::printf("files %lld  mean path %.1f B  per file %.0f B  above path %.0f B  "
                "RSS empty %ld KB  listed %ld KB  peak %ld KB  listing %lld ms\n",
                static_cast<long long>(count), meanPath, perFile, perFile - meanPath, emptyKb,
                listedKb, statusKb("VmHWM"), static_cast<long long>(listingMs));
    return count > 0 ? 0 : 1;
}
