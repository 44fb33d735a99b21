// The listing as the user meets it: the main window lists the tree named by ZARVI_BENCH_TREE
// with the "subdir" button down (scan, sort, file box, counter, recent folders), and the file
// box opens its list of every file.

#include <QApplication>
#include <QComboBox>
#include <cstdlib>

#include "tests/app/apptesting.h"
#include <benchmark/benchmark.h>

namespace {

zarvi::Form1* window() {
    static zarvi::Form1* form = [] {
        zarvi::setMessageSink([](QMessageBox::Icon, const QString&) {});
        auto* w = new zarvi::Form1(QString());
        w->show();
        w->Inizializzazione();
        zarvi::testing::press(*w, "subdir", true);
        return w;
    }();
    return form;
}

// Argument 1 lists every file of the tree (a hundred thousand), 0 the default media types.
void BM_WindowLista(benchmark::State& state) {
    zarvi::Form1* w = window();
    const QStringList defaults = w->context()->ExtensionList();
    if (state.range(0) == 1) w->context()->setExtensionList(QStringList{"*"});
    QComboBox* fileBox = zarvi::testing::named(*w).cmbWav;
    for (auto _ : state) {
        w->context()->setCurrentFolder(QString::fromLocal8Bit(std::getenv("ZARVI_BENCH_TREE")));
        w->Lista();
        fileBox->repaint();
    }
    state.counters["files"] = double(fileBox->count());
    w->context()->setExtensionList(defaults);
}

void BM_FileBoxPopup(benchmark::State& state) {
    zarvi::Form1* w = window();
    const QStringList defaults = w->context()->ExtensionList();
    if (state.range(0) == 1) w->context()->setExtensionList(QStringList{"*"});
    w->context()->setCurrentFolder(QString::fromLocal8Bit(std::getenv("ZARVI_BENCH_TREE")));
    w->Lista();
    w->context()->setExtensionList(defaults);
    QComboBox* fileBox = zarvi::testing::named(*w).cmbWav;
    for (auto _ : state) {
        fileBox->showPopup();
        QApplication::processEvents();
        fileBox->hidePopup();
    }
    state.counters["rows"] = double(zarvi::testing::named(*w).cmbWav->count());
}

} // namespace

BENCHMARK(BM_WindowLista)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileBoxPopup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!std::getenv("ZARVI_BENCH_TREE")) {
        std::fprintf(stderr, "set ZARVI_BENCH_TREE to a tree made by bench-catalogue-make-tree\n");
        return 2;
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
