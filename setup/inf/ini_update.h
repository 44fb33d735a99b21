#pragma once
// One UpdateInis change applied to the text of an INI file, line by line: every other line,
// comments included, stays as it was. Section and key names match without regard to letter
// case; values are written as they stand.

#include <optional>
#include <string>
#include <string_view>

namespace zarvi::inf {

struct IniChange {
    std::string section;
    std::optional<std::string> oldKey;                           // the key of old-ini-entry
    std::optional<std::pair<std::string, std::string>> newEntry; // key and value
};

// Action 0 of UpdateInis: without an old entry the new one is added or replaces the line of
// the same key; with both, the old key's line (when present) becomes the new entry; without a
// new entry, the old key's line is removed. A new section is appended at the end.
std::string applyIniChange(std::string_view text, const IniChange& change);

} // namespace zarvi::inf
