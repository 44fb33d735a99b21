#pragma once
// The shared picture list of the main window: toolbar buttons, file and folder icons, drives.
// The buttons' pictures are our own, compiled in and drawn in the palette's text colour; file
// kinds, folders and drives come from the desktop's icon theme where it has them, else are drawn.

#include <QIcon>
#include <QString>
#include <QStringList>

namespace zarvi {

// Every key of the list, in its order.
const QStringList& imageList2Keys();
// The picture of `key`; a null icon for an unknown key.
QIcon imageList2Icon(const QString& key);

} // namespace zarvi
