#include "platform/mci/mpeg_audio.h"

#include <array>
#include <optional>

namespace zarvi::mci {
namespace {

struct Frame {
    int version = 0; // 1, 2 or 25 (MPEG 2.5)
    int layer = 0;
    int kbps = 0;
    int rate = 0;
    bool mono = false;
    std::size_t bytes = 0; // the whole frame, header included
    int samples = 0;       // a frame's samples per channel
};

unsigned byteAt(std::string_view b, std::size_t i) {
    return static_cast<unsigned char>(b[i]);
}

std::uint32_t be32(std::string_view b, std::size_t i) {
    return (std::uint32_t(byteAt(b, i)) << 24) | (byteAt(b, i + 1) << 16) |
           (byteAt(b, i + 2) << 8) | byteAt(b, i + 3);
}

std::optional<Frame> frameAt(std::string_view b, std::size_t at) {
    if (at + 4 > b.size() || byteAt(b, at) != 0xFF || (byteAt(b, at + 1) & 0xE0) != 0xE0)
        return std::nullopt;
    const unsigned h1 = byteAt(b, at + 1), h2 = byteAt(b, at + 2), h3 = byteAt(b, at + 3);
    const unsigned versionBits = (h1 >> 3) & 3, layerBits = (h1 >> 1) & 3;
    const unsigned bitrateIndex = h2 >> 4, rateIndex = (h2 >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
        rateIndex == 3)
        return std::nullopt;
    static constexpr std::array<std::array<int, 15>, 5> kKbps{
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // MPEG 1 layer I
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // MPEG 1 layer II
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // MPEG 1 layer III
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // MPEG 2 layer I
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};       // MPEG 2 II, III
    static constexpr std::array<int, 3> kRates{44100, 48000, 32000};
    Frame f;
    f.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    f.layer = 4 - int(layerBits);
    const int row = f.version == 1 ? f.layer - 1 : f.layer == 1 ? 3 : 4;
    f.kbps = kKbps[std::size_t(row)][bitrateIndex];
    f.rate = kRates[rateIndex] / (f.version == 1 ? 1 : f.version == 2 ? 2 : 4);
    f.mono = (h3 >> 6) == 3;
    const unsigned padding = (h2 >> 1) & 1;
    if (f.layer == 1) {
        f.samples = 384;
        f.bytes = std::size_t((12 * f.kbps * 1000 / f.rate + int(padding)) * 4);
    } else {
        f.samples = f.layer == 3 && f.version != 1 ? 576 : 1152;
        f.bytes = std::size_t(f.samples / 8 * f.kbps * 1000 / f.rate) + padding;
    }
    return f;
}

// Length of an ID3v2 tag at the start, 0 without one.
std::size_t id3Length(std::string_view b) {
    if (b.size() < 10 || b.substr(0, 3) != "ID3") return 0;
    std::size_t size = 0;
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (byteAt(b, std::size_t(i)) & 0x7F);
    return 10 + size + ((byteAt(b, 5) & 0x10) ? 10 : 0);
}

std::uint64_t averageOf(std::uint64_t bytes, std::uint64_t frames, const Frame& f) {
    if (!frames || !bytes) return 0;
    return bytes * std::uint64_t(f.rate) / (frames * std::uint64_t(f.samples));
}

} // namespace

std::uint64_t mpegAudioBytesPerSecond(std::string_view head, std::uint64_t fileSize,
                                      std::int64_t durationMs) {
    const std::size_t start = id3Length(head);
    std::size_t at = start;
    std::optional<Frame> first;
    // The first frame whose successor also starts where its length says.
    for (; at + 4 <= head.size() && at < start + 64 * 1024; ++at) {
        first = frameAt(head, at);
        if (first && (at + first->bytes + 4 > head.size() || frameAt(head, at + first->bytes)))
            break;
        first.reset();
    }
    if (!first) return 0;
    const Frame f = *first;

    // A Xing ("Xing" variable, "Info" constant) or VBRI header in the first frame.
    const std::size_t side = f.version == 1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    const std::size_t xing = at + 4 + side;
    if (xing + 16 <= head.size() &&
        (head.substr(xing, 4) == "Xing" || head.substr(xing, 4) == "Info")) {
        const std::uint32_t flags = be32(head, xing + 4);
        std::size_t field = xing + 8;
        std::uint64_t frames = 0, bytes = 0;
        if ((flags & 1) && field + 4 <= head.size()) frames = be32(head, field), field += 4;
        if ((flags & 2) && field + 4 <= head.size()) bytes = be32(head, field);
        if (head.substr(xing, 4) == "Xing" && averageOf(bytes, frames, f))
            return averageOf(bytes, frames, f);
        if (head.substr(xing, 4) == "Info") return std::uint64_t(f.kbps) * 1000 / 8;
    }
    const std::size_t vbri = at + 4 + 32;
    if (vbri + 18 <= head.size() && head.substr(vbri, 4) == "VBRI") {
        const std::uint64_t average = averageOf(be32(head, vbri + 10), be32(head, vbri + 14), f);
        if (average) return average;
    }

    // No such header: constant when every frame in sight has the first one's rate.
    bool constant = true;
    for (std::size_t p = at; p + 4 <= head.size();) {
        const std::optional<Frame> next = frameAt(head, p);
        if (!next) break;
        if (next->kbps != f.kbps) constant = false;
        p += next->bytes;
    }
    if (constant || durationMs <= 0 || fileSize <= at) return std::uint64_t(f.kbps) * 1000 / 8;
    return (fileSize - at) * 1000 / std::uint64_t(durationMs);
}

} // namespace zarvi::mci
