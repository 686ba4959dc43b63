#pragma once

#include "platform/Geometry.h"
#include "platform/Screens.h"
#include "stacks/StackGridLayout.h"

namespace wrenfold::stackplacement {

// A grid pop-up's panel is its plate with a transparent margin on every side; the arrow strip under the
// plate stands a little above the chip.
inline constexpr double kPlateMargin = 40;
inline constexpr double kArrowGap = 3;
inline constexpr double kArrowStrip = 8;
inline constexpr double kTopClearance = 8;
inline constexpr double kArrowReach = 42;
inline constexpr double kMinimumPanelHeight = 120;
// A measured size below this was taken before the content laid itself out, and is not trusted.
inline constexpr platform::Size kMinimumContentSize{160, 100};

// The highest point a pop-up may reach on the screen.
double usableTop(const platform::Screen& screen);
// How many columns and rows a grid pop-up above `anchor` may use.
StackGridLayout::Limits gridLimits(const platform::Screen& screen, const platform::Rect& anchor);
// The panel of a grid pop-up whose content (margin included) is `size`: centred on the chip, slid inwards
// at the screen's sides, and kept below the usable top unless that would make it lower than 120 points.
platform::Rect gridFrame(const platform::Screen& screen, const platform::Rect& anchor, platform::Size size);

} // namespace wrenfold::stackplacement
