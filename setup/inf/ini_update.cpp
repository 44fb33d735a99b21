#include "setup/inf/ini_update.h"

#include <vector>

#include "setup/inf/inf_file.h"

namespace zarvi::inf {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::optional<std::string_view> sectionName(std::string_view line) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    return trim(line.substr(1, line.size() - 2));
}

std::optional<std::string_view> keyOf(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') return std::nullopt;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return trim(line.substr(0, eq));
}

} // namespace

std::string applyIniChange(std::string_view text, const IniChange& change) {
    std::vector<std::string> lines;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    const std::string newLine =
        change.newEntry ? change.newEntry->first + "=" + change.newEntry->second : std::string();

    // The section's extent: its header line and the line after its last entry.
    std::optional<size_t> header, insertAt;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (auto name = sectionName(lines[i])) {
            if (header && !insertAt) insertAt = i;
            if (!header && equalsIgnoringCase(*name, change.section)) header = i;
        }
    }
    if (header && !insertAt) insertAt = lines.size();
    if (header)
        while (*insertAt > *header + 1 && trim(lines[*insertAt - 1]).empty())
            --*insertAt;

    auto findKey = [&](std::string_view key) -> std::optional<size_t> {
        if (!header) return std::nullopt;
        for (size_t i = *header + 1; i < *insertAt; ++i)
            if (auto k = keyOf(lines[i]); k && equalsIgnoringCase(*k, key)) return i;
        return std::nullopt;
    };

    if (change.oldKey) {
        if (auto at = findKey(*change.oldKey)) {
            if (change.newEntry)
                lines[*at] = newLine;
            else
                lines.erase(lines.begin() + static_cast<long>(*at));
        }
    } else if (change.newEntry) {
        if (auto at = findKey(change.newEntry->first)) {
            lines[*at] = newLine;
        } else if (header) {
            lines.insert(lines.begin() + static_cast<long>(*insertAt), newLine);
        } else {
            if (!lines.empty() && !trim(lines.back()).empty()) lines.emplace_back();
            lines.push_back("[" + change.section + "]");
            lines.push_back(newLine);
        }
    }

    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

} // namespace zarvi::inf
