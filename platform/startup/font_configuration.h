#pragma once
// The font configuration (fontconfig's files and caches: some milliseconds to read) is needed
// by the window's first text. Reading it on a helper thread while the display connection opens
// takes it off the way to the first paint.

namespace zarvi::startup {

// Starts reading the configuration on a thread of its own and returns at once. The toolkit's
// own start then finds it read; should it ask first, it reads its own copy (fontconfig keeps
// whichever is done first), so nothing waits on the thread.
void readFontConfigurationAhead();

} // namespace zarvi::startup
