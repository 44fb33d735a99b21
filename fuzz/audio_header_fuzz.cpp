// libFuzzer entry: any bytes go through the wave, AIFF and MPEG audio header readers, as a
// whole file and as the head of a longer one. What they accept must lie inside the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/mci/aiff_header.h"
#include "platform/mci/mpeg_audio.h"
#include "platform/mci/wave_header.h"

namespace {

void checkWave(std::string_view head, std::uint64_t fileSize) {
    const auto wave = zarvi::mci::readWaveHeader(head, fileSize);
    if (!wave) return;
    FUZZ_CHECK(zarvi::mci::looksLikeWave(head));
    FUZZ_CHECK(wave->dataOffset <= fileSize);
    FUZZ_CHECK(wave->dataBytes <= fileSize - wave->dataOffset);
    FUZZ_CHECK(wave->channels > 0 && wave->samplesPerSec > 0);
    FUZZ_CHECK(wave->lengthMs() >= 0);
    if (wave->plainSamples()) FUZZ_CHECK(wave->samples() <= wave->dataBytes);
}

void checkAiff(std::string_view head, std::uint64_t fileSize) {
    const auto aiff = zarvi::mci::readAiffHeader(head, fileSize);
    if (!aiff) return;
    FUZZ_CHECK(zarvi::mci::looksLikeAiff(head));
    FUZZ_CHECK(aiff->channels > 0 && aiff->bits > 0 && aiff->rate > 0);
    FUZZ_CHECK(aiff->lengthMs() >= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The readers see the first bytes of a file; the file may be much longer than they are.
    for (const std::uint64_t fileSize :
         {std::uint64_t(size), std::uint64_t(size) + 1000003, std::uint64_t(0xFFFFFFFFFFFF)}) {
        checkWave(bytes, fileSize);
        checkAiff(bytes, fileSize);
        for (const std::int64_t durationMs : {std::int64_t(0), std::int64_t(1), std::int64_t(1000)})
            (void)zarvi::mci::mpegAudioBytesPerSecond(bytes, fileSize, durationMs);
    }
    return 0;
}
