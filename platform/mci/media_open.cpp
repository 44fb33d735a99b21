#include "platform/mci/media_open.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/mci/errors.h"
#include "platform/mci/gst_handles.h"
#include "platform/mci/media_file.h"
#include "platform/mci/media_probe.h"
#include "platform/mci/soundfont.h"
#include "platform/shell/incoming_path.h"

namespace zarvi::mci {
namespace {

// No entry of a play list starts being examined after this long, so an open of a list
// returns within this plus one file's bound (media_facts.h).
constexpr auto kListDiscoveryBudget = std::chrono::seconds(3);

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool endsWithNoCase(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && equalsNoCase(s.substr(s.size() - tail.size()), tail);
}

// A list's line is a path from outside like any other: one holding a NUL (or a file URI with
// %00) would name another file, or a folder, to the system.
bool isOpenableEntry(const std::string& entry) {
    if (entry.rfind("file:", 0) == 0)
        return shell::localPathFromUri(QString::fromUtf8(entry.data(), qsizetype(entry.size())))
            .has_value();
    return shell::localPathFromBytes(QByteArrayView(entry.data(), qsizetype(entry.size())))
        .has_value();
}

// The entries of a list that can be played; the facts are the first entry's, the length the sum.
int examineList(const std::string& path, MediaFacts& facts, PlayerSetup& setup, int& tempo) {
    const auto deadline = std::chrono::steady_clock::now() + kListDiscoveryBudget;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    std::int64_t total = 0;
    for (const std::string& entry : playlistEntries(readFile(path), folder)) {
        if (std::chrono::steady_clock::now() > deadline) break;
        if (!isOpenableEntry(entry)) continue;
        ProbedMedia m;
        if (probeMedia(entry, m) != 0 || m.facts.durationMs <= 0) continue;
        if (setup.entries.empty()) facts = m.facts, tempo = m.tempo;
        total += m.facts.durationMs;
        setup.entries.push_back({m.uri, m.facts.durationMs});
    }
    if (setup.entries.empty()) return err::kInvalidFile;
    facts.durationMs = total;
    facts.samples = facts.dataBytes = 0; // the first entry's counts are not the list's
    return 0;
}

// Resolved as an open resolves it, so that the open's URI is the same.
std::string absolutePath(const std::string& given) {
    std::error_code ec;
    return given.find("://") != std::string::npos
               ? given
               : std::filesystem::absolute(given, ec).lexically_normal().string();
}

// Extensions whose files hold sound alone.
bool audioOnly(std::string_view path) {
    for (std::string_view tail : {".wav", ".mid", ".midi", ".rmi", ".aif", ".aiff", ".aifc", ".au",
                                  ".snd", ".mp2", ".mp3", ".mpa"})
        if (endsWithNoCase(path, tail)) return true;
    return false;
}

} // namespace

Follower follower(const std::string& path) {
    if (path.empty() || path.find("://") != std::string::npos || !audioOnly(path)) return {};
    const std::string absolute = absolutePath(path);
    Follower f;
    // Without a soundfont the open of the file tells what is missing.
    if (deviceTypeForPath(absolute) == DeviceType::Sequencer) {
        f.soundfont = findSoundfont();
        if (f.soundfont.empty()) return {};
    }
    GCharPtr uri(g_filename_to_uri(absolute.c_str(), nullptr, nullptr));
    if (uri) f.uri = uri.get();
    return f;
}

int examineMedia(const std::string& given, const std::string& type, ExaminedMedia& out) {
    DeviceFacts& d = out.facts;
    if (!type.empty()) {
        const auto t = deviceTypeByName(type);
        if (!t) return err::kInvalidDeviceName;
        d.type = *t;
    } else if (const auto t = deviceTypeForPath(given)) {
        d.type = *t;
    } else {
        return err::kInvalidDeviceName;
    }

    std::error_code ec;
    const std::string path = absolutePath(given);
    if (endsWithNoCase(path, ".m3u") && std::filesystem::is_regular_file(path, ec)) {
        if (const int rc = examineList(path, d.media, out.setup, d.tempo)) return rc;
    } else {
        ProbedMedia m;
        if (const int rc = probeMedia(path, m)) return rc;
        d.media = std::move(m.facts);
        d.tempo = m.tempo;
        out.setup.entries.push_back({m.uri, d.media.durationMs});
    }
    if (d.media.midi) {
        d.soundfont = findSoundfont();
        if (d.soundfont.empty()) return err::kCannotLoadDriver;
        out.setup.soundfont = d.soundfont;
    }
    out.setup.video = d.media.hasVideo;
    out.setup.width = d.media.width;
    out.setup.height = d.media.height;
    out.setup.title = QString::fromStdString(std::filesystem::path(path).filename().string());
    return 0;
}

} // namespace zarvi::mci
