#include "platform/mci/midi_reader.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zarvi::mci {
namespace {

// A read position inside one span of the file; every read checks the span's end.
class Cursor {
public:
    Cursor(std::string_view bytes) : bytes_(bytes) {}
    bool atEnd() const { return at_ >= bytes_.size(); }
    std::size_t left() const { return bytes_.size() - at_; }
    bool byte(unsigned& out) {
        if (atEnd()) return false;
        out = static_cast<unsigned char>(bytes_[at_++]);
        return true;
    }
    bool bigEndian(int count, std::uint32_t& out) {
        out = 0;
        for (int i = 0; i < count; ++i) {
            unsigned b = 0;
            if (!byte(b)) return false;
            out = (out << 8) | b;
        }
        return true;
    }
    // A variable-length quantity: seven bits a byte, at most four bytes.
    bool quantity(std::uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            unsigned b = 0;
            if (!byte(b)) return false;
            out = (out << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool skip(std::uint32_t count) {
        if (count > left()) return false;
        at_ += count;
        return true;
    }
    std::string_view take(std::uint32_t count) {
        const std::string_view part = bytes_.substr(at_, count);
        at_ += count;
        return part;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

struct TempoChange {
    std::uint64_t tick;
    std::uint32_t microsPerBeat;
};

struct Track {
    std::uint64_t endTick = 0;
    std::vector<TempoChange> tempos;
};

bool readEvent(Cursor& c, unsigned& runningStatus, std::uint64_t tick, Track& track, bool& ended) {
    unsigned status = 0;
    if (!c.byte(status)) return false;
    unsigned first = 0;
    if (status < 0x80) { // running status: this byte is the first data byte
        if (runningStatus == 0) return false;
        first = status;
        status = runningStatus;
    } else if (status < 0xF0) {
        runningStatus = status;
        if (!c.byte(first)) return false;
    }
    if (status < 0xF0) {
        if (first >= 0x80) return false;
        const unsigned kind = status & 0xF0;
        if (kind == 0xC0 || kind == 0xD0) return true;
        unsigned second = 0;
        return c.byte(second) && second < 0x80;
    }
    runningStatus = 0; // system-exclusive and meta events cancel running status
    std::uint32_t length = 0;
    if (status == 0xF0 || status == 0xF7) return c.quantity(length) && c.skip(length);
    if (status != 0xFF) return false; // real-time and common messages have no place in a file
    unsigned type = 0;
    if (!c.byte(type) || type >= 0x80 || !c.quantity(length) || length > c.left()) return false;
    const std::string_view data = c.take(length);
    if (type == 0x2F) {
        ended = true;
        track.endTick = tick;
    } else if (type == 0x51) {
        if (length != 3) return false;
        const auto b = [&](int i) { return std::uint32_t(static_cast<unsigned char>(data[i])); };
        const std::uint32_t micros = (b(0) << 16) | (b(1) << 8) | b(2);
        if (micros == 0) return false;
        track.tempos.push_back({tick, micros});
    }
    return true;
}

// One track chunk's events; the end-of-track must be its last event.
bool readTrack(std::string_view body, Track& track) {
    Cursor c(body);
    unsigned runningStatus = 0;
    std::uint64_t tick = 0;
    bool ended = false;
    while (!c.atEnd()) {
        if (ended) return false; // bytes after the end-of-track
        std::uint32_t delta = 0;
        if (!c.quantity(delta)) return false;
        tick += delta;
        if (!readEvent(c, runningStatus, tick, track, ended)) return false;
    }
    return ended;
}

// Milliseconds from tick 0 to `end` under the tempo changes (sorted by tick).
double ticksToMs(const std::vector<TempoChange>& tempos, std::uint64_t end, int division) {
    if (division < 0) { // SMPTE: frames a second and ticks a frame, no tempo
        const int fps = -(division >> 8);
        const int ticksPerFrame = division & 0xFF;
        return double(end) * 1000.0 / (double(fps) * ticksPerFrame);
    }
    double ms = 0;
    std::uint64_t tick = 0;
    std::uint32_t micros = 500'000;
    for (const TempoChange& t : tempos) {
        if (t.tick >= end) break;
        ms += double(t.tick - tick) * micros / 1000.0 / division;
        tick = t.tick;
        micros = t.microsPerBeat;
    }
    return ms + double(end - tick) * micros / 1000.0 / division;
}

std::optional<std::string_view> unwrapRiff(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "RMID")
        return bytes;
    Cursor c(bytes.substr(12));
    while (c.left() >= 8) {
        const std::string_view id = c.take(4);
        std::uint32_t size = 0;
        for (int i = 0; i < 4; ++i) {
            unsigned b = 0;
            c.byte(b);
            size |= std::uint32_t(b) << (8 * i);
        }
        if (size > c.left()) return std::nullopt;
        if (id == "data") return c.take(size);
        c.skip(size);
        if (size & 1) c.skip(1); // chunks are padded to an even length
    }
    return std::nullopt;
}

} // namespace

bool looksLikeMidi(std::string_view bytes) {
    return bytes.substr(0, 4) == "MThd" ||
           (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "RMID");
}

std::optional<MidiSummary> readMidi(std::string_view file) {
    const std::optional<std::string_view> smf = unwrapRiff(file);
    if (!smf) return std::nullopt;
    Cursor c(*smf);
    std::uint32_t headerLength = 0, format = 0, count = 0, division = 0;
    if (c.left() < 8 || c.take(4) != "MThd" || !c.bigEndian(4, headerLength) || headerLength < 6 ||
        headerLength > c.left() || !c.bigEndian(2, format) || !c.bigEndian(2, count) ||
        !c.bigEndian(2, division) || !c.skip(headerLength - 6))
        return std::nullopt;
    if (format > 2 || count == 0 || (format == 0 && count != 1) || division == 0)
        return std::nullopt;
    int signedDivision = int(division);
    if (division & 0x8000) {
        signedDivision = int(division) - 0x10000;
        const int fps = -(signedDivision >> 8);
        if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || (division & 0xFF) == 0)
            return std::nullopt;
    }

    std::vector<Track> tracks;
    while (c.left() >= 8) {
        const std::string_view id = c.take(4);
        std::uint32_t length = 0;
        c.bigEndian(4, length);
        if (length > c.left()) return std::nullopt;
        const std::string_view body = c.take(length);
        if (id != "MTrk") continue; // chunks of other kinds are skipped, as the format asks
        if (tracks.size() == count) return std::nullopt;
        tracks.emplace_back();
        if (!readTrack(body, tracks.back())) return std::nullopt;
    }
    if (tracks.size() != count) return std::nullopt;

    MidiSummary summary;
    summary.format = int(format);
    summary.tracks = int(count);
    double ms = 0;
    std::vector<TempoChange> all;
    for (const Track& t : tracks) {
        all.insert(all.end(), t.tempos.begin(), t.tempos.end());
        if (format == 2) ms += ticksToMs(t.tempos, t.endTick, signedDivision);
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    if (format != 2) {
        std::uint64_t end = 0;
        for (const Track& t : tracks)
            end = std::max(end, t.endTick);
        ms = ticksToMs(all, end, signedDivision);
    }
    if (format == 2 && !tracks.front().tempos.empty()) // each pattern keeps its own tempo map
        summary.tempo =
            int(std::lround(60'000'000.0 / tracks.front().tempos.front().microsPerBeat));
    else if (!all.empty())
        summary.tempo = int(std::lround(60'000'000.0 / all.front().microsPerBeat));
    summary.lengthMs = std::int64_t(std::min(ms, 1e15)); // about 31,700 years at most
    return summary;
}

} // namespace zarvi::mci
