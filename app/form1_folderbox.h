#pragma once
// Wiring of the folder box: the drop-down, clicks, key releases and text drops.

namespace zarvi {

class Form1;
void connectFolderBox(Form1& form);

// Enter in the folder box: opens the folder its text names when that is not the folder listed
// now, and tells whether it did (otherwise Enter plays, as everywhere else).
bool openTypedFolder(Form1& form);

} // namespace zarvi
