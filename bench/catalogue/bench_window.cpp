// The listing as the user meets it: the main window lists the tree named by ZARVI_BENCH_TREE
// with the "subdir" button down (scan, sort, file box, counter, recent folders), and the file
// box opens its list of every file.

#include <QApplication>
#include <QComboBox>
#include <cstdlib>

#include "app/form1.h"
#include "app/messages.h"
#include <benchmark/benchmark.h>

namespace {

zarvi::Form1* window() {
    static zarvi::Form1* form = [] {
        zarvi::setMessageSink([](QMessageBox::Icon, const QString&) {});
        auto* w = new zarvi::Form1(QString());
        w->show();
        w->Inizializzazione();
        w->setPressed("subdir", true);
        return w;
    }();
    return form;
}

// Argument 1 lists every file of the tree (a hundred thousand), 0 the default media types.
void BM_WindowLista(benchmark::State& state) {
    zarvi::Form1* w = window();
    const QStringList defaults = w->ExtensionList;
    if (state.range(0) == 1) w->ExtensionList = QStringList{"*"};
    for (auto _ : state) {
        w->CurrentFolder = QString::fromLocal8Bit(std::getenv("ZARVI_BENCH_TREE"));
        w->Lista();
        w->cmbWav->repaint();
    }
    state.counters["files"] = double(w->cmbWav->count());
    w->ExtensionList = defaults;
}

void BM_FileBoxPopup(benchmark::State& state) {
    zarvi::Form1* w = window();
    const QStringList defaults = w->ExtensionList;
    if (state.range(0) == 1) w->ExtensionList = QStringList{"*"};
    w->CurrentFolder = QString::fromLocal8Bit(std::getenv("ZARVI_BENCH_TREE"));
    w->Lista();
    w->ExtensionList = defaults;
    for (auto _ : state) {
        w->cmbWav->showPopup();
        QApplication::processEvents();
        w->cmbWav->hidePopup();
    }
    state.counters["rows"] = double(w->cmbWav->count());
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
