#pragma once
// Wiring of the folder box: the drop-down, clicks, key releases and text drops.

namespace zarvi {

class Form1;
void connectFolderBox(Form1& form);

} // namespace zarvi
