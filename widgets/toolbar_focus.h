#pragma once
// A toolbar as one stop of the Tab order: Tab reaches its last focused button (at first its
// first enabled one), the arrow keys move between its enabled buttons, Space presses one.

class QToolBar;

namespace zarvi {

void makeKeyboardReachable(QToolBar* bar);

} // namespace zarvi
