#pragma once

#include "fullscreen/FullscreenIntentRecords.h"
#include "platform/EventTaps.h"

#include <optional>
#include <string>

namespace wrenfold {

// Recognising, from one raw input event, that the user is about to make the frontmost window full screen or
// to switch into a full-screen Space. Pure: the snapshot and the Space context are passed in.
namespace fullscreenrecognition {

inline constexpr std::uint64_t kTestedModifiers = 0xFE0000;
inline constexpr std::uint64_t kControl = 0x40000;
inline constexpr std::uint64_t kCommand = 0x100000;
inline constexpr std::uint64_t kSpaceKeyModifiers = 0x5E0000;
inline constexpr std::uint16_t kKeyLeftArrow = 123;
inline constexpr std::uint16_t kKeyRightArrow = 124;

// A left click on the full-screen button of an eligible window, without modifiers.
std::optional<FullscreenIntentRequest>
greenButtonRequest(const std::optional<FullscreenIntentSnapshot>& snapshot, std::uint64_t flags,
                   platform::Point location);
// One of the desktop's full-screen key combinations (the system's is Control+Command+F), not repeated, for an
// eligible window. Of the modifiers, exactly those of the combination are down.
std::optional<FullscreenIntentRequest> keyboardShortcutRequest(
    const std::optional<FullscreenIntentSnapshot>& snapshot, const platform::InputEvent& key,
    const std::vector<platform::KeyCombination>& combinations = {platform::kSystemFullScreenKeys});
// Control+Left or Control+Right Arrow, not repeated.
std::optional<SpaceSwitchDirection> spaceSwitchKey(const platform::InputEvent& key);

// One gesture sample for the swipe recogniser.
struct SwipeStep {
    enum class Result { ignored, anchored, fired, noTouch };
    Result result = Result::ignored;
    std::optional<SpaceSwitchDirection> direction;
};
inline constexpr double kSwipeBurstGap = 0.4;
inline constexpr double kSwipeThreshold = 0.05;
inline constexpr std::size_t kSwipeFingers = 3;
SwipeStep advanceSwipe(SpaceSwipeTracker& tracker, const std::vector<platform::TouchSample>& touches,
                       double uptime, bool naturalScrolling);
std::size_t touchingCount(const std::vector<platform::TouchSample>& touches);

} // namespace fullscreenrecognition

} // namespace wrenfold
