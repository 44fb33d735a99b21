#pragma once
// Runs one file operation on a worker thread while the window stays responsive. When the work
// takes longer than half a second a progress dialog with Cancel appears; the user's input to
// every other window is held back until the work ends.

#include <QString>
#include <functional>

#include "platform/shell/file_ops.h"

class QWidget;

namespace zarvi::fileops {

using Job = std::function<shell::OpResult(shell::OpProgress& progress)>;

// `label` is the dialog's text ("Copying 'a.wav' to /music"). Returns the job's result.
shell::OpResult runWithProgress(QWidget* parent, const QString& title, const QString& label,
                                const Job& job);

// How long the work runs before the dialog shows (tests and screenshots shorten it).
void setProgressDelayMs(int ms);

// Called on the working thread after each piece copied (OpProgress::afterChunk): a seam for
// tests that must act on the dialog while a copy is surely still running. Empty: none.
void setAfterChunk(std::function<void(qint64 done)> hook);

} // namespace zarvi::fileops
