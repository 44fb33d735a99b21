#include "setup/inf/inf_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zarvi::inf {

namespace {

// A field before substitution: its text with quotes removed, and for every character whether
// it stood inside quotes (a quoted "%" still starts a reference, as in the INF syntax).
struct RawLine {
    int number = 0;
    bool hasKey = false;
    std::string key;
    std::vector<std::string> fields;
    std::string valueText; // everything after "=" with quotes resolved ([Strings] uses it whole)
};

struct RawSection {
    std::string name;
    std::vector<RawLine> lines;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Removes a ";" comment (outside quotes). Returns false for an unterminated quote.
bool stripComment(std::string_view line, std::string_view& out) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ';' && !quoted) {
            out = line.substr(0, i);
            return true;
        }
    }
    out = line;
    return !quoted;
}

// Splits one logical line into key and fields. Quotes group text (a doubled quote inside them
// is one quote); unquoted blanks around a field are dropped.
RawLine splitLine(std::string_view text, int number) {
    RawLine line;
    line.number = number;
    std::string field;
    size_t keptEnd = 0; // length of `field` up to its last quoted or non-blank character
    bool quoted = false, sawQuote = false;
    std::string_view value;
    auto finishField = [&] {
        field.resize(keptEnd);
        line.fields.push_back(field);
        field.clear();
        keptEnd = 0;
        sawQuote = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                keptEnd = field.size();
                ++i;
                continue;
            }
            quoted = !quoted;
            sawQuote = true;
            keptEnd = field.size();
            continue;
        }
        // "=" marks a key only before any comma: "file, section,, Key=Value" is all fields.
        if (!quoted && c == '=' && !line.hasKey && line.fields.empty()) {
            finishField();
            line.hasKey = true;
            line.key = line.fields.back();
            line.fields.clear();
            value = text.substr(i + 1);
            continue;
        }
        if (!quoted && c == ',') {
            finishField();
            continue;
        }
        if (!quoted && isBlank(c) && field.size() == keptEnd && keptEnd == 0 && !sawQuote)
            continue; // leading blank
        field += c;
        if (quoted || !isBlank(c)) keptEnd = field.size();
    }
    finishField();
    if (line.hasKey) {
        // The whole value for [Strings]: quotes resolved, outer blanks dropped.
        std::string whole;
        bool q = false;
        std::string_view v = trim(value);
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i] == '"') {
                if (q && i + 1 < v.size() && v[i + 1] == '"') {
                    whole += '"';
                    ++i;
                } else {
                    q = !q;
                }
                continue;
            }
            whole += v[i];
        }
        line.valueText = whole;
    }
    // A line of one empty field is a key with no value ("Key =") or nothing at all.
    if (line.fields.size() == 1 && line.fields[0].empty()) line.fields.clear();
    return line;
}

std::optional<InfError> readSections(std::string_view text, std::vector<RawSection>& sections) {
    if (text.size() >= 2 && (static_cast<unsigned char>(text[0]) == 0xFF ||
                             static_cast<unsigned char>(text[0]) == 0xFE))
        return InfError{0, "the script is in UTF-16; save it as UTF-8"};
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.find('\0') != std::string_view::npos)
        return InfError{0, "the script holds a NUL byte; it is not a text file"};

    int number = 0;
    size_t pos = 0;
    size_t current = 0; // the section that lines join
    while (pos < text.size()) {
        std::string logical;
        const int first = number + 1;
        bool more = true;
        while (more && pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view physical = text.substr(pos, end - pos);
            pos = end + 1;
            ++number;
            if (!physical.empty() && physical.back() == '\r') physical.remove_suffix(1);
            std::string joined = logical + std::string(physical);
            std::string_view code;
            if (!stripComment(joined, code))
                return InfError{first, "a quoted text is not closed on its line"};
            code = trim(code);
            // A backslash ending the line (before any comment) joins the next line to it.
            more = !code.empty() && code.back() == '\\';
            if (more) code.remove_suffix(1);
            logical = std::string(code);
        }
        const std::string_view line = trim(logical);
        if (line.empty()) continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            if (close == std::string_view::npos)
                return InfError{first, "the section name has no closing \"]\""};
            if (!trim(line.substr(close + 1)).empty())
                return InfError{first, "text follows the section name"};
            const std::string_view name = trim(line.substr(1, close - 1));
            if (name.empty()) return InfError{first, "the section name is empty"};
            auto found = std::find_if(sections.begin(), sections.end(), [&](const RawSection& s) {
                return equalsIgnoringCase(s.name, name);
            });
            // A section named again continues the first one of that name.
            current = static_cast<size_t>(found - sections.begin());
            if (found == sections.end()) sections.push_back({std::string(name), {}});
            continue;
        }
        if (sections.empty()) return InfError{first, "a line stands before the first section"};
        RawLine raw = splitLine(line, first);
        if (raw.hasKey && raw.key.empty())
            return InfError{first, "the line has no key before \"=\""};
        sections[current].lines.push_back(std::move(raw));
    }
    return std::nullopt;
}

struct StringTable {
    std::vector<std::pair<std::string, std::string>> entries;
    const std::string* find(std::string_view key) const {
        for (const auto& [k, v] : entries)
            if (equalsIgnoringCase(k, key)) return &v;
        return nullptr;
    }
};

std::optional<InfError> substitute(std::string& field, int number, const StringTable& strings,
                                   const DirectoryIdResolver& directories) {
    if (field.find('%') == std::string::npos) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        const size_t close = field.find('%', i + 1);
        if (close == std::string::npos) { // a lone percent sign stands for itself
            out += field.substr(i);
            break;
        }
        const std::string_view name = std::string_view(field).substr(i + 1, close - i - 1);
        i = close;
        if (name.empty()) {
            out += '%';
            continue;
        }
        if (const std::string* value = strings.find(name)) {
            out += *value;
            continue;
        }
        long id = 0;
        const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
        if (ec == std::errc() && end == name.data() + name.size() && directories) {
            if (std::optional<std::string> path = directories(id)) {
                out += *path;
                continue;
            }
            return InfError{number, "%" + std::string(name) + "% is not a known folder id"};
        }
        return InfError{number, "%" + std::string(name) + "% is not defined in [Strings]"};
    }
    field = std::move(out);
    return std::nullopt;
}

} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::variant<InfFile, InfError> InfFile::parse(std::string_view text,
                                               const DirectoryIdResolver& directories) {
    std::vector<RawSection> raw;
    if (std::optional<InfError> error = readSections(text, raw)) return *error;

    StringTable strings;
    for (const RawSection& s : raw) {
        if (!equalsIgnoringCase(s.name, "Strings")) continue;
        for (const RawLine& line : s.lines) {
            if (!line.hasKey) return InfError{line.number, "a line of [Strings] has no \"=\""};
            if (!strings.find(line.key)) strings.entries.emplace_back(line.key, line.valueText);
        }
    }

    InfFile file;
    for (RawSection& s : raw) {
        InfSection section{s.name, {}};
        const bool isStrings = equalsIgnoringCase(s.name, "Strings");
        for (RawLine& line : s.lines) {
            InfLine out{line.number, line.key, line.hasKey, std::move(line.fields)};
            if (isStrings)
                out.fields = {line.valueText};
            else
                for (std::string& field : out.fields)
                    if (auto error = substitute(field, line.number, strings, directories))
                        return *error;
            section.lines.push_back(std::move(out));
        }
        file.sections_.push_back(std::move(section));
    }
    return file;
}

const InfSection* InfFile::section(std::string_view name) const {
    for (const InfSection& s : sections_)
        if (equalsIgnoringCase(s.name, name)) return &s;
    return nullptr;
}

const InfLine* InfFile::entry(std::string_view sectionName, std::string_view key) const {
    const InfSection* s = section(sectionName);
    if (!s) return nullptr;
    for (const InfLine& line : s->lines)
        if (line.hasKey && equalsIgnoringCase(line.key, key)) return &line;
    return nullptr;
}

} // namespace zarvi::inf
