#pragma once
// The image delay as the preferences accept it: milliseconds a still image stays on screen in
// auto advance, a 16-bit signed whole number of at least 1.

#include <QString>
#include <optional>

namespace zarvi::prefs {

inline constexpr int kDesignImageDelay = 3000;

// The whole part (rounded down) of a number typed in the delay box, when it is between 1 and
// 32767: "1500.7" gives 1500, "  500" gives 500. Empty for "0", "-5", "0.5", "abc", "32768".
std::optional<int> imageDelayValue(const QString& text);

} // namespace zarvi::prefs
