// A listing of 10,000 tagged files against one of 10,000 untagged files of the same size, in
// the main window (scan, sort, file box, the first file made current): the listing reads no
// tags, only the current file's are read, on the worker, so the two take the same time. The
// third figure is what reading every file's tags on the spot would cost instead.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/tags/tag_file.h"
#include "tests/app/apptesting.h"
#include "tests/support/tagged_media.h"
#include <benchmark/benchmark.h>

namespace {

constexpr int kFiles = 10000;

struct Folders {
    QTemporaryDir dir;
    QString tagged, untagged;
};

// Two folders of kFiles copies of a tenth of a second of MP3: with ID3v2 tags and a picture,
// and the same audio frames without them.
const Folders& folders() {
    static Folders* f = [] {
        auto* made = new Folders;
        made->tagged = made->dir.filePath("tagged");
        made->untagged = made->dir.filePath("untagged");
        QDir().mkpath(made->tagged);
        QDir().mkpath(made->untagged);
        const QString png = made->dir.filePath("cover.png");
        const QString one = made->dir.filePath("one.mp3");
        const QString bare = made->dir.filePath("bare.mp3");
        if (zarvi::testing::writeCoverPng(png, 64).isEmpty() ||
            !zarvi::testing::writeTagged(one, zarvi::testing::Tagging{}, png, 100) ||
            !zarvi::testing::runFfmpeg({"-i", one, "-map", "0:a", "-c:a", "copy", "-map_metadata",
                                        "-1", "-id3v2_version", "0", "-write_id3v1", "0", bare})) {
            std::fprintf(stderr, "ffmpeg could not make the files\n");
            std::exit(2);
        }
        std::printf("files of %lld bytes tagged, %lld bytes untagged\n", QFileInfo(one).size(),
                    QFileInfo(bare).size());
        for (int i = 0; i < kFiles; ++i) {
            const QString name = QStringLiteral("/%1.mp3").arg(i, 5, 10, QLatin1Char('0'));
            QFile::copy(one, made->tagged + name);
            QFile::copy(bare, made->untagged + name);
        }
        return made;
    }();
    return *f;
}

zarvi::Form1* window() {
    static zarvi::Form1* form = [] {
        zarvi::setMessageSink([](QMessageBox::Icon, const QString&) {});
        zarvi::settings::write("Options", "AutoPlay", "0");
        auto* w = new zarvi::Form1(QString());
        w->show();
        w->Inizializzazione();
        return w;
    }();
    return form;
}

// Lista alone, or the whole opening of the folder: the listing and its first file made current
// (which asks the worker for that file's tags) and opened by the device.
void listing(benchmark::State& state, const QString& folder, bool open) {
    zarvi::Form1* w = window();
    QComboBox* fileBox = zarvi::testing::named(*w).cmbWav;
    for (auto _ : state) {
        if (open) {
            w->NewFileOrFolder(folder);
        } else {
            w->context()->setCurrentFolder(folder);
            w->Lista();
        }
        fileBox->repaint();
    }
    state.counters["files"] = double(fileBox->count());
}

void BM_ListaUntagged(benchmark::State& state) {
    listing(state, folders().untagged, false);
}
void BM_ListaTagged(benchmark::State& state) {
    listing(state, folders().tagged, false);
}
void BM_OpenUntagged(benchmark::State& state) {
    listing(state, folders().untagged, true);
}
void BM_OpenTagged(benchmark::State& state) {
    listing(state, folders().tagged, true);
}

// Not what the listing does: every file's tags read at once, for comparison.
void BM_ReadEveryTag(benchmark::State& state) {
    const QString folder = folders().tagged;
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (auto _ : state)
        for (const QString& name : names)
            benchmark::DoNotOptimize(zarvi::tags::readTagFile(folder + '/' + name));
    state.counters["files"] = double(names.size());
}

} // namespace

BENCHMARK(BM_ListaUntagged)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ListaTagged)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_OpenUntagged)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_OpenTagged)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ReadEveryTag)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    // The window's settings and the art cache in a home of their own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath("cache")));
    qputenv("ZARVI_AUDIO_SINK", "fakesink");
    qputenv("ZARVI_VIDEO_SINK", "fakesink");
    QApplication app(argc, argv);
    folders();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
