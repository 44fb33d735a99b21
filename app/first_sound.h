#pragma once
// The first sound at start-up, ready before the window is: the file the window is going to
// play first for the command line's path is found and its pipeline prepared on a worker
// thread while the window is being built (mci::prepareFirstOpen).

#include <QString>

namespace zarvi {

// Prepares the first file of `path` (the command line's path, made absolute). True when the
// settings have the window play that file at once, so that its sound may start before the
// window opens it (mci::playPreparedOpen), once this start is the running instance.
bool prepareFirstSound(const QString& path);

} // namespace zarvi
