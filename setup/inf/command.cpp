#include "setup/inf/command.h"

#include <charconv>

#include "setup/inf/inf_file.h"

namespace zarvi::inf {

std::optional<InstallRequest> parseInstallRequest(std::string_view parameters, std::string* error) {
    constexpr std::string_view kEntry = "setupapi,InstallHinfSection ";
    if (parameters.size() >= kEntry.size() &&
        equalsIgnoringCase(parameters.substr(0, kEntry.size()), kEntry))
        parameters.remove_prefix(kEntry.size());
    while (!parameters.empty() && parameters.front() == ' ')
        parameters.remove_prefix(1);

    const size_t sectionEnd = parameters.find(' ');
    InstallRequest request;
    if (sectionEnd == std::string_view::npos || sectionEnd == 0) {
        if (error) *error = "expected: SECTION MODE SCRIPT";
        return std::nullopt;
    }
    request.section = std::string(parameters.substr(0, sectionEnd));
    std::string_view rest = parameters.substr(sectionEnd + 1);
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), request.mode);
    if (ec != std::errc() || end == rest.data() || end == rest.data() + rest.size() ||
        *end != ' ' || end + 1 == rest.data() + rest.size()) {
        if (error) *error = "expected a mode number and the script after the section name";
        return std::nullopt;
    }
    request.script = std::string(end + 1, rest.data() + rest.size());
    return request;
}

bool isSupportedMode(int mode) {
    return mode >= 128 && mode <= 132;
}

} // namespace zarvi::inf
