#pragma once
// An INF script in memory: sections of lines, each line an optional key and its fields, with
// quotes removed and %strkey% references replaced from [Strings]. docs/setup.md gives the
// syntax this parser reads.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zarvi::inf {

struct InfLine {
    int number = 0;  // first physical line, from 1
    std::string key; // "" for a line without "="
    bool hasKey = false;
    std::vector<std::string> fields;
};

struct InfSection {
    std::string name; // spelling of its first header
    std::vector<InfLine> lines;
};

struct InfError {
    int line = 0; // 0: the script as a whole
    std::string message;
};

// Maps a number between percent signs that [Strings] does not define (a directory id such as
// %32768%) to its text; nullopt when the id is unknown.
using DirectoryIdResolver = std::function<std::optional<std::string>(long id)>;

class InfFile {
public:
    static std::variant<InfFile, InfError> parse(std::string_view text,
                                                 const DirectoryIdResolver& directories);

    // Section and key names match without regard to letter case.
    const InfSection* section(std::string_view name) const;
    // The fields of the first line of `section` whose key is `key`; nullptr when there is none.
    const InfLine* entry(std::string_view section, std::string_view key) const;
    const std::vector<InfSection>& sections() const { return sections_; }

private:
    std::vector<InfSection> sections_;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b);

} // namespace zarvi::inf
