#pragma once
// Runs one install section of an INF script: DelFiles, then CopyFiles, then UpdateInis, the
// order a file queue commits in. The whole section is checked before anything is written (names,
// folders, sources, links), so a faulty script changes nothing; a failure while writing stops at
// that file and leaves every file either whole or as it was.

#include <string>
#include <variant>

#include "setup/inf/directories.h"

namespace zarvi::inf {

struct InstallSummary {
    int copied = 0;
    int removed = 0;
    int iniChanges = 0;
};

struct InstallFailure {
    std::string file;   // the file (or "script, line N") concerned
    std::string reason; // in words, without a final full stop
    bool changedSomething = false;
};

std::variant<InstallSummary, InstallFailure> runInstallSection(const std::string& scriptPath,
                                                               const std::string& section,
                                                               Scope scope,
                                                               const Environment& environment);

} // namespace zarvi::inf
