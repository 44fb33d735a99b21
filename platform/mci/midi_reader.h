#pragma once
// A strict reader of Standard MIDI Files (and RIFF MIDI files wrapping one). The sequencer
// refuses whatever fails it before any GStreamer element sees the bytes: GStreamer 1.22's
// midiparse reads out of bounds or spins on damaged files. A pure function over a byte
// buffer, so it can be fuzzed on its own.

#include <cstdint>
#include <optional>
#include <string_view>

namespace zarvi::mci {

struct MidiSummary {
    int format = 0; // 0, 1 or 2
    int tracks = 0;
    std::int64_t lengthMs = 0; // from the tempo map to the last end-of-track
    int tempo = 120;           // beats per minute of the earliest tempo event (120 without one)
};

// Whether the bytes start like a MIDI file ("MThd", or a RIFF "RMID" form); such a file goes
// to readMidi whatever its name.
bool looksLikeMidi(std::string_view bytes);

// The summary of a well-formed file; nullopt when any of these fails: the chunk lengths lie
// inside the file, the header names format 0 to 2 with as many track chunks as it counts,
// every variable-length number has at most four bytes, every event's data bytes are below 0x80
// and inside its track, running status follows a channel message, meta and system-exclusive
// lengths stay inside their track, and each track ends with exactly one end-of-track.
std::optional<MidiSummary> readMidi(std::string_view bytes);

} // namespace zarvi::mci
