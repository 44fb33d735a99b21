#pragma once
// Where a General MIDI soundfont for the synthesizer is looked for.

#include <string>
#include <vector>

namespace zarvi::mci {

// Folders searched, in order: $ZARVI_SOUNDFONT_PATH (colon-separated) when set, otherwise the
// places Debian and other distributions install soundfonts.
std::vector<std::string> soundfontFolders();

// The first soundfont found (preferring the well-known General MIDI names), or "".
std::string findSoundfont();

} // namespace zarvi::mci
