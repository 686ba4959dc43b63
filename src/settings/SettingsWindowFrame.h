#pragma once

#include "platform/Geometry.h"

#include <optional>
#include <vector>

namespace wrenfold {

// Where the settings window goes and how tall its content may be, in screen coordinates (origin bottom
// left, y up). Pure.
struct SettingsWindowFrame {
    static constexpr double kContentWidth = 560;
    static constexpr double kMinimumContentHeight = 160;
    static constexpr double kScreenMargin = 80;
    static constexpr double kMaximumContentHeightWithoutScreen = 820;
    // How much of the title bar must stay on some screen.
    static constexpr double kVisibleTitleBand = 16;

    // The frame the window should take, or nothing when it may stay where it is: centred on the preferred
    // screen when asked (and that screen is one of `visibleFrames`), else moved the least distance into the
    // screen it overlaps most (on none: the preferred one, else the nearest), and clipped to it, never below
    // `minimumSize`. Screens without area are not screens. A window that fits, touches a screen and shows
    // enough of its title bar stays.
    static std::optional<platform::Rect> fit(const platform::Rect& frame,
                                             const std::vector<platform::Rect>& visibleFrames,
                                             const std::optional<platform::Rect>& preferred, bool centered,
                                             double titlebarHeight, const platform::Size& minimumSize);
    // The frame moved up just enough that its bottom edge is inside the visible frame it overlaps most (its
    // top edge not above that frame's): a window grown from its top edge never reaches under a taskbar at the
    // bottom of the screen. Unchanged when it overlaps none.
    static platform::Rect raisedIntoVisibleFrame(const platform::Rect& frame,
                                                 const std::vector<platform::Rect>& visibleFrames);
    // The content's fitting height limited by the screen (its visible height less the margin), never below
    // the minimum; a height that is not a number gives the minimum.
    static double contentHeight(double fittingHeight, std::optional<double> visibleFrameHeight);
};

} // namespace wrenfold
