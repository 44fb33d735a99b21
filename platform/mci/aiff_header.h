#pragma once
// The header of an AIFF or AIFF-C file with uncompressed samples, read by the engine itself:
// GStreamer 1.22's discoverer now and then loses the race to link aiffparse's pad and times
// out on a plain AIFF file. A pure function over the first bytes of the file.

#include <cstdint>
#include <optional>
#include <string_view>

namespace zarvi::mci {

struct AiffHeader {
    unsigned channels = 0;
    std::uint32_t frames = 0; // sample frames, one sample of each channel
    unsigned bits = 0;
    double rate = 0;
    std::int64_t lengthMs() const;
};

// Whether the bytes start like an AIFF or AIFF-C file ("FORM" ... "AIFF" / "AIFC").
bool looksLikeAiff(std::string_view head);

// The header of an uncompressed file (AIFF, or AIFF-C with "NONE", "twos" or "sowt") of
// `fileSize` bytes; nullopt for compressed samples, a missing or damaged COMM chunk, or a
// sound data chunk that the header does not reach.
std::optional<AiffHeader> readAiffHeader(std::string_view head, std::uint64_t fileSize);

} // namespace zarvi::mci
