#pragma once
// The desktop's own tools that Zarvi hands work to: a file search tool and the volume control.
// Each is the first of a short list that is installed, started with the arguments it expects.

#include <QString>
#include <QStringList>

namespace zarvi::shell {

// Which page of the volume control to open.
enum class VolumeView { Default, Recording, Output };

// The command line of the first installed search tool started on `folder`; empty when none is.
QStringList findFilesCommand(const QString& folder);

// The command line of the first installed volume control or sound settings panel on `view`;
// empty when none is installed.
QStringList volumeControlCommand(VolumeView view);

// Starts the search tool on the folder (the shell's result rule: above 32 when started).
int startFindFiles(const QString& folder);

// Starts the volume control (also the "audio properties" of the about box, on Default).
int startVolumeControl(VolumeView view);

} // namespace zarvi::shell
