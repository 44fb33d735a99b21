// libFuzzer entry: any text goes through the MCI command parser. It must give a result code
// (an MCI error number) or a command, never a crash, and nothing in the command is longer
// than the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/mci/command_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = zarvi::mci::parseCommand(text);
    FUZZ_CHECK(parsed.error == 0 || (parsed.error >= 256 && parsed.error < 512));
    const auto& command = parsed.command;
    FUZZ_CHECK(command.device.size() <= size && command.alias.size() <= size &&
               command.type.size() <= size);
    return 0;
}
