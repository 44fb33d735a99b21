// In-process figures for a listing of the tree named by ZARVI_BENCH_TREE (made by
// bench-catalogue-make-tree): the bare readdir walk, the scan alone, the scan with the
// file-box model, and the file box itself taking a hundred thousand rows.

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue/filelistmodel.h"
#include "catalogue/folderscan.h"
#include "catalogue/mediatypes.h"
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <malloc.h>

namespace {

const QStringList kDefaults = zarvi::catalogue::defaultExtensions();

QString tree() {
    return QString::fromLocal8Bit(std::getenv("ZARVI_BENCH_TREE"));
}

void BM_ReaddirWalk(benchmark::State& state) {
    const std::string root = tree().toStdString();
    for (auto _ : state) {
        std::vector<std::string> pending{root};
        long files = 0;
        while (!pending.empty()) {
            const std::string folder = std::move(pending.back());
            pending.pop_back();
            DIR* dir = opendir(folder.c_str());
            if (!dir) continue;
            while (const dirent* e = readdir(dir)) {
                if (e->d_name[0] == '.' &&
                    (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0)))
                    continue;
                if (e->d_type == DT_DIR)
                    pending.push_back(folder + '/' + e->d_name);
                else
                    ++files;
            }
            closedir(dir);
        }
        benchmark::DoNotOptimize(files);
    }
}

void BM_Scan(benchmark::State& state) {
    qsizetype listed = 0;
    for (auto _ : state) {
        const zarvi::catalogue::PathList files =
            zarvi::catalogue::scanFolder(tree(), kDefaults, true);
        listed = files.size();
    }
    state.counters["files"] = double(listed);
}

void BM_ScanAndModel(benchmark::State& state) {
    zarvi::FileListModel model;
    for (auto _ : state) {
        const zarvi::catalogue::PathList files =
            zarvi::catalogue::scanFolder(tree(), kDefaults, true);
        model.setFiles(files, tree(), zarvi::FileListModel::Caption::PathBelowFolder);
    }
    state.counters["files"] = double(model.rowCount());
}

// The file box as the window sets it up: the model, the first row selected, painted once.
void BM_FileBoxFill(benchmark::State& state) {
    const zarvi::catalogue::PathList files = zarvi::catalogue::scanFolder(tree(), kDefaults, true);
    QComboBox box;
    auto* model = new zarvi::FileListModel(&box);
    box.setModel(model);
    box.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    static_cast<QListView*>(box.view())->setUniformItemSizes(true);
    box.show();
    for (auto _ : state) {
        model->setFiles(files, tree(), zarvi::FileListModel::Caption::PathBelowFolder);
        box.setCurrentIndex(0);
        box.repaint();
        model->clear();
    }
    state.counters["rows"] = double(files.size());
}

// Heap held by a listing once it is done: the file list shared by the window and the model.
// Large blocks (the list's) are mapped apart from the heap, so both are counted.
size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void reportRetainedMemory() {
    const size_t before = heapInUse();
    zarvi::catalogue::PathList files = zarvi::catalogue::scanFolder(tree(), kDefaults, true);
    zarvi::FileListModel model;
    model.setFiles(files, tree(), zarvi::FileListModel::Caption::PathBelowFolder);
    const size_t after = heapInUse();
    std::printf("retained heap per listed file: %.0f bytes (%lld files)\n",
                double(after - before) / double(std::max<qsizetype>(files.size(), 1)),
                static_cast<long long>(files.size()));
}

} // namespace

BENCHMARK(BM_ReaddirWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanAndModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileBoxFill)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (tree().isEmpty()) {
        std::fprintf(stderr, "set ZARVI_BENCH_TREE to a tree made by bench-catalogue-make-tree\n");
        return 2;
    }
    QApplication app(argc, argv);
    reportRetainedMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
