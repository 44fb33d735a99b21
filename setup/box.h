#pragma once
// The message boxes of the setup programs: a caption, a text, an icon and a button set, with
// the answer given as the number of the button pressed (1 OK, 6 Yes, 7 No).
//
// Tests answer the boxes themselves: when ZARVI_TEST_BOX_LOG names a file, no box is shown;
// each box is appended to that file as one line "caption<TAB>icon<TAB>buttons<TAB>text" (line
// breaks of the text written as "\n") and the answer is ZARVI_TEST_BOX_ANSWER ("yes", "no" or
// "ok"; "ok" when unset).

#include <string>

namespace zarvi::setup {

inline constexpr int kIdOk = 1;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

struct Box {
    enum class Icon { Information, Error };
    enum class Buttons { Ok, YesNo };
    std::string caption;
    std::string text; // UTF-8
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::Ok;
};

// Shows `box` modally with no owner window and returns the button pressed. Without a display
// the text goes to standard error and the answer is No (or OK for a box with OK alone).
int showBox(const Box& box);

} // namespace zarvi::setup
