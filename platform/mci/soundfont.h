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

// On the thread that is about to start a synthesizer (it loads the soundfont there): that
// load runs on this thread alone. fluidsynth spreads it over an OpenMP team of one thread per
// core, kept alive afterwards, which costs a MIDI play about twice the CPU of the play itself.
// Only this thread's own OpenMP setting changes; the environment of programs started later
// does not. Nothing happens where the synthesizer does not use OpenMP.
void loadSoundfontsOnThisThread();

} // namespace zarvi::mci
