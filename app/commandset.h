#pragma once
// The commands that need a current file, in the order they are switched on and off, and the
// commands whose features are not in this build yet (they stay disabled whatever happens).

#include <QVector>

class QObject;

namespace zarvi {

class Form1;

// cmbWav; the Toolbar1 buttons copyto, moveto, details; every Toolbar2 button; ImgPrevious and
// ImgNext; the file menu items.
QVector<QObject*> fileCommands(Form1& form);

// Enables or disables a widget or an action; a command not in this build stays disabled.
void setCommandEnabled(QObject* command, bool enable);

// Disables, once and for good, the commands whose features are not in this build.
void markUnbuiltCommands(Form1& form);
bool isUnbuilt(const QObject* command);

} // namespace zarvi
