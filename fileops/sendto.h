#pragma once
// The Send To menu's contents: launchers from Zarvi's own folder, then from the desktop's Send
// To folder, each a .desktop file whose caption is its name without the extension.

#include <QString>
#include <QStringList>

namespace zarvi::fileops {

// Zarvi's own launcher folder, $XDG_DATA_HOME/Zarvi/sendto.
QString ownSendToFolder();
// The desktop's Send To folder (Thunar's), $XDG_DATA_HOME/Thunar/sendto.
QString userSendToFolder();

struct SendToMenu {
    // One element per menu item, index for index: the launcher's full path; "" for the separator
    // item between the two groups; element 0 is the bare own-folder prefix (item hidden) when the
    // own folder holds no launcher.
    QStringList list;
    // The caption of each item: the launcher's name, "-" for the separator item, "" for a hidden
    // item 0.
    QStringList captions;
    bool showFirst = false;     // item 0 shows a launcher
    bool showSeparator = false; // some launcher was found (the separator before the folder item)
};

// Builds the menu from the two folders, launchers in name order within each folder.
SendToMenu buildSendToMenu(const QString& ownFolder, const QString& userFolder);

// The caption of a launcher file: its file name without ".desktop".
QString sendToCaption(const QString& launcherPath);

// Whether an element of the list names a launcher (not a separator or a bare folder).
bool isLauncher(const QString& element);

} // namespace zarvi::fileops
