#pragma once
// Plain readers of the few file formats this layer looks into itself: the tempo of a MIDI
// file and the entries of an .m3u play list.

#include <string>
#include <vector>

namespace zarvi::mci {

// Beats per minute of the first tempo event of a standard MIDI file; 120 (the MIDI default)
// when it sets none; 0 when the bytes are no MIDI file.
int midiTempo(const std::string& bytes);

// Entries of an .m3u list as absolute paths or URIs: comments and blank lines skipped,
// relative entries resolved from `folder`.
std::vector<std::string> playlistEntries(const std::string& text, const std::string& folder);

} // namespace zarvi::mci
