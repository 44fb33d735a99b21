#include "platform/mci/media_file.h"

#include <cmath>

namespace zarvi::mci {

int midiTempo(const std::string& bytes) {
    // A RIFF MIDI (.rmi) file wraps the standard file in a "data" chunk.
    const std::size_t header = bytes.rfind("MThd", 20);
    if (header == std::string::npos || bytes.size() < header + 14) return 0;
    // Data bytes of MIDI events stay below 0x80, so FF 51 03 only starts a tempo event.
    const std::size_t at = bytes.find("\xFF\x51\x03", header + 14);
    if (at == std::string::npos || at + 6 > bytes.size()) return 120;
    const auto b = [&](std::size_t i) { return unsigned(static_cast<unsigned char>(bytes[i])); };
    const unsigned microsPerBeat = (b(at + 3) << 16) | (b(at + 4) << 8) | b(at + 5);
    if (microsPerBeat == 0) return 120;
    return int(std::lround(60'000'000.0 / microsPerBeat));
}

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
