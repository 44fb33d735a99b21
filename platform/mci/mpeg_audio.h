#pragma once
// The data rate of an MPEG audio file (MP1, MP2, MP3) from its own frame headers: the
// nominal rate of a constant-rate file, the average of a variable-rate one (from its Xing or
// VBRI header, else from the audio bytes over the length). A pure function over the first
// bytes of the file, so it can be fuzzed on its own.

#include <cstdint>
#include <string_view>

namespace zarvi::mci {

// Bytes per second, 0 when `head` holds no MPEG audio frame. `fileSize` and `durationMs`
// (0 when unknown) give the average of a variable-rate file without a Xing or VBRI header.
std::uint64_t mpegAudioBytesPerSecond(std::string_view head, std::uint64_t fileSize,
                                      std::int64_t durationMs);

} // namespace zarvi::mci
