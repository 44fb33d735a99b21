// Placeholders for the folder-scan, navigation, folder-box and recent-folder procedures until
// their own files replace them; each function moves out of this file when it is built.
#include "app/form1.h"

namespace zarvi {

void Form1::connectCatalogue() {}
void Form1::Lista() {}
void Form1::Aggiorna() {}
void Form1::NextFile() {}
void Form1::PreviousFile() {}
void Form1::Zompa(int) {}
void Form1::mnuStartList_Click() {}
void Form1::mnuEndList_Click() {}
void Form1::cmbWav_Click() {}
void Form1::mnuOpenFolder_Click() {}
void Form1::mnuUpOneLevel_Click() {}
void Form1::MRUsalva() {}
void Form1::MRUAggiornaMenu() {}
void Form1::MRUfolder_Click(int) {}

} // namespace zarvi
