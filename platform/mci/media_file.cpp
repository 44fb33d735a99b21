#include "platform/mci/media_file.h"

namespace zarvi::mci {

std::vector<std::string> playlistEntries(const std::string& text, const std::string& folder) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        if (line[0] == '#') continue;
        for (char& c : line)
            if (c == '\\') c = '/';
        if (line[0] == '/' || line.find("://") != std::string::npos)
            entries.push_back(line);
        else
            entries.push_back(folder + "/" + line);
    }
    return entries;
}

} // namespace zarvi::mci
