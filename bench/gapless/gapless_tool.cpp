// The files and the analysis of the join benchmark (run.sh):
//   gapless_tool waves DIR COUNT MS     one cosine tone cut into COUNT waves of about MS each
//   gapless_tool midi DIR COUNT MS      COUNT one-note MIDI files of MS each (an organ)
//   gapless_tool gaps CAPTURE.raw MS [MIN_MS]
//                                       the silences of MIN_MS (0.2) or more inside a capture
//                                       (mono 16-bit 44.1 kHz) that should last MS
// The tone is cut at sample counts that are no whole number of periods, so each join falls
// at another place in the wave.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kHz = 441.3;
constexpr double kAmplitude = 10000;

void put(std::string& out, std::uint32_t value, int bytes, bool bigEndian = false) {
    for (int i = 0; i < bytes; ++i) {
        const int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
        out += char((value >> shift) & 0xFF);
    }
}

bool save(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(file);
}

int waves(const std::string& dir, int count, int ms) {
    std::int64_t n = 0;
    for (int i = 0; i < count; ++i) {
        const std::int64_t samples = std::int64_t(kRate) * ms / 1000 + 37 * i;
        std::string wave = "RIFF";
        put(wave, std::uint32_t(36 + samples * 2), 4);
        wave += "WAVEfmt ";
        put(wave, 16, 4);
        put(wave, 1, 2);
        put(wave, 1, 2);
        put(wave, kRate, 4);
        put(wave, kRate * 2, 4);
        put(wave, 2, 2);
        put(wave, 16, 2);
        wave += "data";
        put(wave, std::uint32_t(samples * 2), 4);
        for (std::int64_t k = 0; k < samples; ++k, ++n)
            put(wave,
                std::uint32_t(std::lround(kAmplitude * std::cos(2 * M_PI * kHz * n / kRate))) &
                    0xFFFF,
                2);
        char name[32];
        std::snprintf(name, sizeof name, "/tone%02d.wav", i);
        if (!save(dir + name, wave)) return 1;
    }
    return 0;
}

void putVarLen(std::string& out, std::uint32_t value) {
    std::string bytes(1, char(value & 0x7F));
    while (value >>= 7)
        bytes.insert(bytes.begin(), char((value & 0x7F) | 0x80));
    out += bytes;
}

int midi(const std::string& dir, int count, int ms) {
    for (int i = 0; i < count; ++i) {
        std::string track;
        putVarLen(track, 0);
        track += "\xC0\x13"; // an organ: it sounds until released
        putVarLen(track, 0);
        track += char(0x90);
        track += char(69);
        track += char(100);
        putVarLen(track, std::uint32_t(ms) * 960 / 1000); // 960 ticks a second at 120 bpm
        track += char(0x80);
        track += char(69);
        track += char(0);
        putVarLen(track, 0);
        track += std::string("\xFF\x2F\x00", 3);
        std::string file = "MThd";
        put(file, 6, 4, true);
        put(file, 0, 2, true);
        put(file, 1, 2, true);
        put(file, 480, 2, true);
        file += "MTrk";
        put(file, std::uint32_t(track.size()), 4, true);
        file += track;
        char name[32];
        std::snprintf(name, sizeof name, "/note%02d.mid", i);
        if (!save(dir + name, file)) return 1;
    }
    return 0;
}

// Silences are runs of at least `minMs` under a level far below the tone's, between the
// first and the last loud sample. Prints one line: the count, median and largest silence in
// milliseconds, and how much longer the sound lasted than the files hold.
int gaps(const std::string& path, double expectedMs, double minMs) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::int16_t> s;
    std::int16_t v;
    while (in.read(reinterpret_cast<char*>(&v), 2))
        s.push_back(v);
    const int quiet = 60, minRun = std::max(1, int(std::lround(minMs * kRate / 1000)));
    std::size_t first = 0, last = s.size();
    while (first < s.size() && std::abs(s[first]) < 1000)
        ++first;
    while (last > first && std::abs(s[last - 1]) < 1000)
        --last;
    if (first >= last) {
        std::printf("silences - median - max - excess - (no sound)\n");
        return 0;
    }
    std::vector<double> found;
    for (std::size_t i = first; i < last;) {
        std::size_t end = i;
        while (end < last && std::abs(s[end]) < quiet)
            ++end;
        if (int(end - i) >= minRun) found.push_back(1000.0 * double(end - i) / kRate);
        i = end > i ? end : i + 1;
    }
    std::vector<double> sorted = found;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    const double largest = sorted.empty() ? 0 : sorted.back();
    const double span = 1000.0 * double(last - first) / kRate;
    std::printf("silences %zu median %.2f max %.2f excess %.1f\n", found.size(), median, largest,
                span - expectedMs);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "waves")
        return waves(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc == 5 && std::string(argv[1]) == "midi")
        return midi(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == "gaps")
        return gaps(argv[2], std::atof(argv[3]), argc == 5 ? std::atof(argv[4]) : 0.2);
    std::fprintf(stderr,
                 "usage: gapless_tool waves|midi DIR COUNT MS | gaps CAPTURE MS [MIN_MS]\n");
    return 2;
}
