#pragma once
// The header of a RIFF wave file, read by the waveaudio device itself so that its facts never
// depend on GStreamer's wavparse (which in 1.22 plays nothing of a padded 8-bit file). A pure
// function over the first bytes of the file, so it can be fuzzed on its own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarvi::mci {

struct WaveHeader {
    unsigned formatTag = 0; // WAVE_FORMAT_*: 1 PCM, 3 float, 6 A-law, 7 mu-law...; the
                            // sub-format's tag for WAVE_FORMAT_EXTENSIBLE
    unsigned channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    unsigned blockAlign = 0;
    unsigned bitsPerSample = 0;
    std::uint64_t dataOffset = 0; // of the first sample byte in the file
    std::uint64_t dataBytes = 0;  // the data chunk's size, cut to what the file holds
    bool padded = false;          // an odd data size: one pad byte follows the samples
    std::string title, copyright; // INAM and ICOP of a LIST INFO chunk before the data

    // Uncompressed samples (PCM, float, A-law, mu-law) with a block of whole samples.
    bool plainSamples() const;
    std::uint64_t samples() const; // data bytes / block align (plain samples), else 0
    std::int64_t lengthMs() const; // data bytes in milliseconds at the average byte rate
};

// Whether the bytes start like a wave file ("RIFF" ... "WAVE").
bool looksLikeWave(std::string_view head);

// The header of a wave file of `fileSize` bytes whose first bytes are `head` (at least up to
// the data chunk's header); nullopt when there is no format chunk before the data chunk, a
// chunk runs past the file, or the format's numbers are zero.
std::optional<WaveHeader> readWaveHeader(std::string_view head, std::uint64_t fileSize);

// Bytes <-> milliseconds the way MCI's wave device counts, rounded to the nearest.
std::int64_t mulDiv(std::int64_t value, std::int64_t multiplier, std::int64_t divisor);

} // namespace zarvi::mci
