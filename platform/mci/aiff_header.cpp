#include "platform/mci/aiff_header.h"

#include <cmath>

namespace zarvi::mci {
namespace {

std::uint32_t be(std::string_view b, std::size_t at, int count) {
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i)
        v = (v << 8) | static_cast<unsigned char>(b[at + std::size_t(i)]);
    return v;
}

// The 80-bit IEEE extended number AIFF gives its sample rate in.
double extended(std::string_view b, std::size_t at) {
    const int exponent = int(be(b, at, 2) & 0x7FFF) - 16383 - 63;
    const std::uint64_t mantissa = (std::uint64_t(be(b, at + 2, 4)) << 32) | be(b, at + 6, 4);
    if (mantissa == 0 || exponent < -16446 || exponent > 1024) return 0;
    const double value = std::ldexp(double(mantissa), exponent);
    return (be(b, at, 1) & 0x80) ? -value : value;
}

} // namespace

std::int64_t AiffHeader::lengthMs() const {
    return rate > 0 ? std::int64_t(std::llround(frames * 1000.0 / rate)) : 0;
}

bool looksLikeAiff(std::string_view head) {
    return head.size() >= 12 && head.substr(0, 4) == "FORM" &&
           (head.substr(8, 4) == "AIFF" || head.substr(8, 4) == "AIFC");
}

std::optional<AiffHeader> readAiffHeader(std::string_view head, std::uint64_t fileSize) {
    if (!looksLikeAiff(head) || fileSize < head.size()) return std::nullopt;
    const bool compressedForm = head.substr(8, 4) == "AIFC";
    std::optional<AiffHeader> h;
    std::uint64_t at = 12;
    while (at + 8 <= head.size()) {
        const std::string_view id = head.substr(at, 4);
        const std::uint64_t size = be(head, at + 4, 4);
        const std::uint64_t body = at + 8;
        if (id == "SSND") {
            if (!h || body + 8 > fileSize) return std::nullopt;
            return h;
        }
        if (body + size > fileSize) return std::nullopt;
        if (id == "COMM") {
            if (size < 18 || body + 18 > head.size()) return std::nullopt;
            AiffHeader c;
            c.channels = be(head, body, 2);
            c.frames = be(head, body + 2, 4);
            c.bits = be(head, body + 6, 2);
            c.rate = extended(head, body + 8);
            if (compressedForm) {
                if (size < 22 || body + 22 > head.size()) return std::nullopt;
                const std::string_view type = head.substr(body + 18, 4);
                if (type != "NONE" && type != "twos" && type != "sowt") return std::nullopt;
            }
            if (!c.channels || !c.bits || c.bits > 32 || !(c.rate >= 1 && c.rate < 1e7))
                return std::nullopt;
            h = c;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace zarvi::mci
