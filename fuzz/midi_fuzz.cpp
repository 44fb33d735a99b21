// libFuzzer entry: any bytes go through the MIDI file reader, as a file and wrapped in a RIFF
// form. A file it accepts has the header's format, at least one track and sane facts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/mci/midi_reader.h"

namespace {

void check(std::string_view bytes) {
    const auto summary = zarvi::mci::readMidi(bytes);
    if (!summary) return;
    FUZZ_CHECK(zarvi::mci::looksLikeMidi(bytes));
    FUZZ_CHECK(summary->format >= 0 && summary->format <= 2);
    FUZZ_CHECK(summary->tracks >= 1);
    FUZZ_CHECK(summary->format != 0 || summary->tracks == 1);
    FUZZ_CHECK(summary->lengthMs >= 0);
    FUZZ_CHECK(summary->tempo > 0);
}

std::string riff(std::string_view smf) {
    std::string out = "RIFF";
    const auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put32(static_cast<std::uint32_t>(12 + smf.size()));
    out += "RMIDdata";
    put32(static_cast<std::uint32_t>(smf.size()));
    out += smf;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    if (bytes.starts_with("MThd")) check(riff(bytes));
    return 0;
}
