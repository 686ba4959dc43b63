#pragma once

#include <string>
#include <string_view>

namespace wrenfold::platform::x11 {

// A text property of type STRING (ICCCM's Latin-1) as UTF-8.
std::string latin1ToUtf8(std::string_view text);

// A text property of type COMPOUND_TEXT as UTF-8: ICCCM's ISO 2022 text, ASCII and Latin-1 until an escape
// sequence picks another character set, and UTF-8 between ESC % G and ESC % @ (what Xlib writes for a
// character no older set holds, as xterm's titles do). A character of a set this cannot read is U+FFFD;
// the escape sequences themselves are never part of the text.
std::string compoundTextToUtf8(std::string_view text);

} // namespace wrenfold::platform::x11
