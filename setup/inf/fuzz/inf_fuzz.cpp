// libFuzzer entry: any bytes go through the script parser, the request parser and the INI
// updater; they must come back as a result or an error, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "setup/inf/command.h"
#include "setup/inf/inf_file.h"
#include "setup/inf/ini_update.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = zarvi::inf::InfFile::parse(text, [](long id) -> std::optional<std::string> {
        if (id == 32768) return std::string("/tmp/fuzz/bin");
        return std::nullopt;
    });
    if (auto* inf = std::get_if<zarvi::inf::InfFile>(&parsed)) {
        for (const auto& section : inf->sections())
            for (const auto& line : section.lines)
                if (line.fields.size() >= 2)
                    (void)zarvi::inf::applyIniChange(
                        text, {line.fields[0], line.fields[1], {{line.key, line.fields[0]}}});
        (void)inf->entry("Version", "Signature");
    }
    std::string error;
    (void)zarvi::inf::parseInstallRequest(text, &error);
    return 0;
}
