#pragma once
// The features that bring their own commands and dialogs to the main window. Each one is a
// free function, in its own app/form1_<feature>.cpp, that registers its commands with
// form.commands(), reads and follows form.context(), and calls the window's public
// procedures; Form1's constructor calls each once, before unregistered commands are switched
// off. Adding a feature is one declaration here and one call in installFeatures (form1.cpp).

#include <QString>

class QWidget;

namespace zarvi {

class Form1;

// Details, copy to, move to, rename, delete, Copy Filename and undo (app/form1_fileops.cpp).
void installFileOperations(Form1& form);
// Send To, open with, the folder commands, find files and the volume control.
void installTools(Form1& form);
// Lets the user choose a program for the file (the desktop's chooser, or Zarvi's own); false
// when the path is empty or no chooser could be shown.
bool OpenWithDialog(const QString& path, QWidget* owner);
// "&Preferences..." of the View menu: the preferences dialog (app/form1_prefs.cpp).
void installPreferences(Form1& form);
// The about box ("&About...", "about") and the web page ("&Zarvi Web Page...", "web").
void installAbout(Form1& form);

} // namespace zarvi
