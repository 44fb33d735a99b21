#pragma once
// The key codes and modifier bits the keyboard map speaks in.

#include <QGuiApplication>
#include <Qt>

namespace zarvi {

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyPause = 19;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyEnd = 35;
inline constexpr int kKeyHome = 36;
inline constexpr int kKeyDelete = 46;

inline constexpr int kShiftBit = 1;
inline constexpr int kCtrlBit = 2;
inline constexpr int kAltBit = 4;

// The code of a key the map knows, 0 for the others.
inline int keyCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kKeyEnter;
    case Qt::Key_Pause:
    case Qt::Key_MediaPause:
    case Qt::Key_MediaTogglePlayPause:
        return kKeyPause;
    case Qt::Key_Escape:
        return kKeyEscape;
    case Qt::Key_Space:
        return kKeySpace;
    case Qt::Key_End:
        return kKeyEnd;
    case Qt::Key_Home:
        return kKeyHome;
    case Qt::Key_Delete:
        return kKeyDelete;
    default:
        return 0;
    }
}

inline int shiftBits(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? kShiftBit : 0) | (m & Qt::ControlModifier ? kCtrlBit : 0) |
           (m & Qt::AltModifier ? kAltBit : 0);
}

// Whether a modifier key is held now, asked of the window system at the moment of the call
// (a menu click carries no modifiers of its own).
inline bool IsKeyDown(Qt::KeyboardModifier key) {
    return QGuiApplication::queryKeyboardModifiers() & key;
}

} // namespace zarvi
