#include "platform/mci/wave_header.h"

#include <algorithm>

namespace zarvi::mci {
namespace {

std::uint32_t le(std::string_view b, std::size_t at, int count) {
    std::uint32_t v = 0;
    for (int i = count - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + std::size_t(i)]);
    return v;
}

// The INAM and ICOP texts of a LIST INFO chunk's body.
void readInfo(std::string_view list, WaveHeader& h) {
    if (list.substr(0, 4) != "INFO") return;
    std::size_t at = 4;
    while (at + 8 <= list.size()) {
        const std::string_view id = list.substr(at, 4);
        const std::size_t size = le(list, at + 4, 4);
        if (size > list.size() - at - 8) return;
        std::string text(list.substr(at + 8, size));
        text.resize(std::min(text.find('\0'), text.size()));
        if (id == "INAM") h.title = text;
        if (id == "ICOP") h.copyright = text;
        at += 8 + size + (size & 1);
    }
}

constexpr unsigned kPcm = 1, kFloat = 3, kALaw = 6, kMuLaw = 7, kExtensible = 0xFFFE;

} // namespace

bool WaveHeader::plainSamples() const {
    const bool plain =
        formatTag == kPcm || formatTag == kFloat || formatTag == kALaw || formatTag == kMuLaw;
    return plain && bitsPerSample > 0 && blockAlign == channels * ((bitsPerSample + 7) / 8);
}

std::uint64_t WaveHeader::samples() const {
    return plainSamples() ? dataBytes / blockAlign : 0;
}

std::int64_t WaveHeader::lengthMs() const {
    const std::uint32_t rate =
        plainSamples() ? samplesPerSec * blockAlign : avgBytesPerSec; // PCM: the true rate
    return rate ? mulDiv(std::int64_t(dataBytes), 1000, rate) : 0;
}

std::int64_t mulDiv(std::int64_t value, std::int64_t multiplier, std::int64_t divisor) {
    if (divisor == 0) return 0;
    const __int128 product = __int128(value) * multiplier;
    const __int128 half = divisor / 2;
    return std::int64_t(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

bool looksLikeWave(std::string_view head) {
    return head.size() >= 12 && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WAVE";
}

std::optional<WaveHeader> readWaveHeader(std::string_view head, std::uint64_t fileSize) {
    if (!looksLikeWave(head) || fileSize < head.size()) return std::nullopt;
    WaveHeader h;
    bool haveFormat = false;
    std::uint64_t at = 12;
    while (at + 8 <= head.size()) {
        const std::string_view id = head.substr(at, 4);
        const std::uint64_t size = le(head, at + 4, 4);
        const std::uint64_t body = at + 8;
        if (id == "data") {
            if (!haveFormat) return std::nullopt;
            h.dataOffset = body;
            h.dataBytes = std::min<std::uint64_t>(size, fileSize - body);
            h.padded = (h.dataBytes & 1) != 0;
            return h;
        }
        if (body + size > fileSize) return std::nullopt;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > head.size()) return std::nullopt;
            h.formatTag = le(head, body, 2);
            h.channels = le(head, body + 2, 2);
            h.samplesPerSec = le(head, body + 4, 4);
            h.avgBytesPerSec = le(head, body + 8, 4);
            h.blockAlign = le(head, body + 12, 2);
            h.bitsPerSample = le(head, body + 14, 2);
            if (h.formatTag == kExtensible) {
                if (size < 40 || body + 40 > head.size()) return std::nullopt;
                h.formatTag = le(head, body + 24, 2); // the sub-format GUID's first two bytes
            }
            if (!h.channels || !h.samplesPerSec || !h.blockAlign) return std::nullopt;
            haveFormat = true;
        } else if (id == "LIST" && body + size <= head.size()) {
            readInfo(head.substr(body, size), h);
        }
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    return std::nullopt;
}

} // namespace zarvi::mci
