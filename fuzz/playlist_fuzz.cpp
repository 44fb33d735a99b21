// libFuzzer entry: any text goes through the .m3u reader. Every entry it gives is an absolute
// path or a URI, without the blanks and the backslashes the list may spell it with.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/mci/media_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& entry : zarvi::mci::playlistEntries(text, "/music")) {
        FUZZ_CHECK(!entry.empty());
        FUZZ_CHECK(entry[0] == '/' || entry.find("://") != std::string::npos);
        FUZZ_CHECK(entry.find('\\') == std::string::npos);
        FUZZ_CHECK(entry.find('\n') == std::string::npos);
        FUZZ_CHECK(entry.size() <= size + 7);
    }
    return 0;
}
