#pragma once
// The desktop's file manager and Open With chooser over the session bus: the file manager's
// org.freedesktop.FileManager1 (ShowFolders, ShowItems) and the desktop portal's OpenURI
// (OpenFile with ask). Calls never block the caller: when no service answers, the fallback
// runs when the error comes back.

#include <QString>
#include <functional>

namespace zarvi::shell {

// Opens the folder in the file manager; without one on the bus, the desktop's default handler
// for the folder. Returns false only when nothing could be asked to open it.
bool showFolder(const QString& folder);

// Opens the file's folder in the file manager with the file selected; the same fallback, on the
// file's folder.
bool showItem(const QString& file);

// Asks the desktop portal to let the user choose an application for the file. Returns false
// when the bus has no portal that could answer; `onRefused` runs later when the portal answers
// with an error, so the caller can offer its own chooser then.
bool portalOpenWith(const QString& file, std::function<void()> onRefused);

} // namespace zarvi::shell
