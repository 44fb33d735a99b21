#pragma once
// The end of the session asked from outside (SIGTERM, SIGINT): whatever box, dialog or menu
// is open, its loop returns, no new box opens, and every event loop stops, so that the
// program's entry reaches the window's unload once.

namespace zarvi {

// Closes pop-ups and modal dialogs, innermost first, and stops the event loops.
void endSession();
// True from endSession() on; boxes are refused and the main loop is not entered any more.
bool sessionEnding();

// SIGTERM and SIGINT write to a pipe that the window reads (see watchShutdownSignals); until
// then, with nothing of the session to save, they end the process at once. Installed before
// any file is read, so a start that a file stalls can still be ended.
void installShutdownSignals();
// From now on a signal ends the session through endSession(). Needs the application object.
void watchShutdownSignals();

} // namespace zarvi
