#pragma once
// "&Preferences..." of the main window's View menu: the preferences dialog over the main
// window, and the main window's procedures that carry out what the dialog applies.

namespace zarvi {
class Form1;
}

namespace zarvi::prefs {

class FrmOptions;

// Opens a new dialog over `form`, modal to it, loaded from the settings; it is deleted once
// closed. Its display choices go to the window's FlatButtons, BandBorders, Labels and
// SliderSize, and its Apply ends with the window's GetExtensions.
FrmOptions* mnuOptions_Click(Form1& form);

// Connects the menu item to mnuOptions_Click.
void installPreferences(Form1& form);

} // namespace zarvi::prefs
