// Cost of the queries the position timer sends twenty times a second, on a playing device.
// Run: build/bench_mci_query (makes its own 60 s tone with gst-launch-1.0).

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <cstdlib>
#include <string>

#include "platform/mci/command_parser.h"
#include "platform/mci/mci.h"
#include <benchmark/benchmark.h>

namespace {

std::string tonePath() {
    static const std::string path = [] {
        const QString file = QDir::temp().filePath("zarvi-bench-tone.wav");
        QProcess::execute("gst-launch-1.0",
                          {"-q", "audiotestsrc", "num-buffers=600", "samplesperbuffer=4410", "!",
                           "audio/x-raw,rate=44100,channels=2", "!", "wavenc", "!", "filesink",
                           "location=" + file});
        return file.toStdString();
    }();
    return path;
}

void openAndPlay() {
    zarvi::mci::sendString("close dede");
    zarvi::mci::sendString("open \"" + tonePath() + "\" alias dede");
    zarvi::mci::sendString("play dede");
    // Let the pipeline reach PLAYING, so the queries meet a running clock.
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::processEvents();
        std::string reply;
        zarvi::mci::sendString("status dede position", &reply, 12);
        if (std::atoi(reply.c_str()) > 100) break;
        QThread::msleep(10);
    }
}

void BM_StatusPositionWhilePlaying(benchmark::State& state) {
    openAndPlay();
    std::string reply;
    for (auto _ : state) {
        zarvi::mci::sendString("status dede position", &reply, 12);
        benchmark::DoNotOptimize(reply.data());
    }
    state.SetLabel("last reply " + reply + " ms");
    zarvi::mci::sendString("close dede");
}
BENCHMARK(BM_StatusPositionWhilePlaying);

void BM_StatusModeWhilePlaying(benchmark::State& state) {
    openAndPlay();
    std::string reply;
    for (auto _ : state) {
        zarvi::mci::sendString("status dede mode", &reply, 12);
        benchmark::DoNotOptimize(reply.data());
    }
    zarvi::mci::sendString("close dede");
}
BENCHMARK(BM_StatusModeWhilePlaying);

void BM_ParseOnly(benchmark::State& state) {
    for (auto _ : state) {
        auto parsed = zarvi::mci::parseCommand("status dede position");
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_ParseOnly);

} // namespace

int main(int argc, char** argv) {
    qputenv("ZARVI_AUDIO_SINK", "fakesink sync=true");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    zarvi::mci::closeAll();
    return 0;
}
