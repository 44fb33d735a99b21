#pragma once
// The parameter string of an installer request:
//   [setupapi,InstallHinfSection ]SECTION MODE SCRIPT
// SECTION is one word, MODE a number, and SCRIPT everything after the one blank that follows
// the number, blanks included, exactly as written.

#include <optional>
#include <string>
#include <string_view>

namespace zarvi::inf {

struct InstallRequest {
    std::string section;
    int mode = 0;
    std::string script;
};

// nullopt (and `error` set) when the string does not have that form.
std::optional<InstallRequest> parseInstallRequest(std::string_view parameters, std::string* error);

// Reboot modes with 128 set: the source files lie beside the script. The low bits (what to
// do about a restart) are accepted and ignored: nothing here ever needs one.
bool isSupportedMode(int mode);

} // namespace zarvi::inf
