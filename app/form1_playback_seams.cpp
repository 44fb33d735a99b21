// Placeholders for the playback procedures until their own files replace them; each function
// moves out of this file when it is built.
#include "app/form1.h"

namespace zarvi {

void Form1::connectPlayback() {}
bool Form1::handlePlaybackEvent(QEvent*) { return false; }
void Form1::Suona() {}
QString Form1::SuonoDir() const { return {}; }
void Form1::MCIopen() {}
int Form1::MCItrytoOpen() { return -1; }
void Form1::MCIclose() {}
void Form1::ResetAll() {}
void Form1::mnuPlay_Click() {}
void Form1::MCIplay() {}
void Form1::MCIpause() {}
void Form1::MCIstop() {}
void Form1::EndOfStream() {}
void Form1::LoopMode() {}
void Form1::AutoAdvance() {}
void Form1::mnuAutoPlay_Click() {}
void Form1::ShowImage() {}
void Form1::Timer1_Timer() {}
void Form1::SnapToEdges() {}

} // namespace zarvi
