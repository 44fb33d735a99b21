// Cost of the settings store's operations on a file the size of a real one (every key of
// [Options] and nine recent folders), in a temporary XDG_CONFIG_HOME.
#include <QFile>
#include <QTemporaryDir>

#include "platform/settings/ini_document.h"
#include "platform/settings/settings.h"
#include <benchmark/benchmark.h>

namespace s = zarvi::settings;

namespace {

void fillTypicalFile() {
    const char* keys[] = {"X",
                          "Y",
                          "Width",
                          "Loop",
                          "Auto",
                          "AutoPlay",
                          "SubDir",
                          "AlwaysOnTop",
                          "BandWidth1",
                          "BandWidth2",
                          "BandWidth3",
                          "BandWidth4",
                          "BandWidth5",
                          "BandWidth6",
                          "BandRow1",
                          "BandRow2",
                          "BandRow3",
                          "BandRow4",
                          "BandRow5",
                          "BandRow6",
                          "Startup",
                          "BandBorders",
                          "FlatButtons",
                          "Labels",
                          "SmallSliders",
                          "SnapToViewport",
                          "PauseOnMinimize",
                          "WrapAround",
                          "SmartLoop",
                          "ImageDelay",
                          "FullPath",
                          "FullPathFolder",
                          "WAV",
                          "AIFF",
                          "MPEG",
                          "MP3",
                          "AU",
                          "AVI",
                          "MOV",
                          "MIDI",
                          "Images",
                          "Other",
                          "OtherTypes",
                          "CheckShellExt",
                          "FilterIndex",
                          "MoveTo",
                          "CopyTo"};
    for (const char* k : keys)
        s::write(QStringLiteral("Options"), QString::fromLatin1(k), QStringLiteral("1"));
    for (int i = 1; i <= 9; ++i)
        s::write(QStringLiteral("Recent File List"), QString::number(i),
                 QStringLiteral("/home/someone/Music/Some Artist/Album number %1").arg(i));
}

struct Home {
    QTemporaryDir dir;
    Home() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        fillTypicalFile();
    }
};

Home& home() {
    static Home h;
    return h;
}

// The common case: the file did not change since the last read.
void BM_ReadUnchanged(benchmark::State& state) {
    home();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            s::readNumber(QStringLiteral("Options"), QStringLiteral("wav"), 1));
}
BENCHMARK(BM_ReadUnchanged);

// What every read would cost if it parsed the file again.
void BM_ParseFile(benchmark::State& state) {
    home();
    QFile f(s::settingsFilePath());
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(s::IniDocument::parse(bytes));
}
BENCHMARK(BM_ParseFile);

// A hand-edited or damaged file of state.range(0) keys in one section (and their lookups):
// the parse must stay linear in the number of keys.
void BM_ParseManyKeys(benchmark::State& state) {
    const int keys = int(state.range(0));
    QByteArray text("[Options]\n");
    for (int i = 0; i < keys; ++i)
        text += "Key" + QByteArray::number(i) + '=' + QByteArray::number(i) + '\n';
    for (auto _ : state) {
        const std::optional<s::IniDocument> doc = s::IniDocument::parse(text);
        benchmark::DoNotOptimize(doc->value(QStringLiteral("options"), QStringLiteral("key7")));
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_ParseManyKeys)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A write: lock, re-check, temporary file, fsync, rename.
void BM_Write(benchmark::State& state) {
    home();
    int n = 0;
    for (auto _ : state)
        s::write(QStringLiteral("Options"), QStringLiteral("ImageDelay"), QString::number(++n));
}
BENCHMARK(BM_Write);

} // namespace

BENCHMARK_MAIN();
