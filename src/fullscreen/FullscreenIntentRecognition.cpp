#include "fullscreen/FullscreenIntentRecognition.h"

#include <algorithm>
#include <cmath>

namespace wrenfold::fullscreenrecognition {

using platform::TouchSample;

namespace {

bool eligible(const std::optional<FullscreenIntentSnapshot>& snapshot) {
    return snapshot && snapshot->buttonEnabled && !snapshot->isFullscreen &&
           std::ranges::find(snapshot->panelScreenCGFrames, snapshot->screenCGFrame) !=
               snapshot->panelScreenCGFrames.end();
}

FullscreenIntentRequest requestFrom(FullscreenIntentSource source, const FullscreenIntentSnapshot& snapshot) {
    return {source, snapshot.generation, snapshot.pid, snapshot.focusedWindowID, snapshot.screenCGFrame};
}

// The button frame includes its edges, as the system's containment test does on its top-left corner.
bool buttonContains(const platform::Rect& frame, platform::Point p) {
    return p.x >= frame.minX() && p.x < frame.maxX() && p.y >= frame.minY() && p.y < frame.maxY();
}

bool isTouching(const TouchSample& touch) {
    return touch.phase == TouchSample::Phase::began || touch.phase == TouchSample::Phase::moved ||
           touch.phase == TouchSample::Phase::stationary;
}

} // namespace

std::optional<FullscreenIntentRequest>
greenButtonRequest(const std::optional<FullscreenIntentSnapshot>& snapshot, std::uint64_t flags,
                   platform::Point location) {
    if (!eligible(snapshot) || (flags & kTestedModifiers) != 0 ||
        !buttonContains(snapshot->buttonFrame, location))
        return std::nullopt;
    return requestFrom(FullscreenIntentSource::greenButton, *snapshot);
}

std::optional<FullscreenIntentRequest>
keyboardShortcutRequest(const std::optional<FullscreenIntentSnapshot>& snapshot,
                        const platform::InputEvent& key,
                        const std::vector<platform::KeyCombination>& combinations) {
    const auto pressed = [&](const platform::KeyCombination& combination) {
        return key.keyCode == combination.keyCode && (key.flags & kTestedModifiers) == combination.flags;
    };
    if (!eligible(snapshot) || key.isAutorepeat || std::ranges::none_of(combinations, pressed))
        return std::nullopt;
    return requestFrom(FullscreenIntentSource::keyboardShortcut, *snapshot);
}

std::optional<SpaceSwitchDirection> spaceSwitchKey(const platform::InputEvent& key) {
    if (key.isAutorepeat || (key.flags & kSpaceKeyModifiers) != kControl)
        return std::nullopt;
    if (key.keyCode == kKeyLeftArrow)
        return SpaceSwitchDirection::left;
    if (key.keyCode == kKeyRightArrow)
        return SpaceSwitchDirection::right;
    return std::nullopt;
}

std::size_t touchingCount(const std::vector<TouchSample>& touches) {
    return static_cast<std::size_t>(std::ranges::count_if(touches, isTouching));
}

SwipeStep advanceSwipe(SpaceSwipeTracker& tracker, const std::vector<TouchSample>& touches, double uptime,
                       bool naturalScrolling) {
    const std::size_t touching = touchingCount(touches);
    if (touching == 0)
        return {SwipeStep::Result::noTouch, std::nullopt};
    double x = 0;
    double y = 0;
    for (const auto& touch : touches)
        if (isTouching(touch)) {
            x += touch.normalizedX;
            y += touch.normalizedY;
        }
    x /= static_cast<double>(touching);
    y /= static_cast<double>(touching);
    if (tracker.lastSampleAt && uptime - *tracker.lastSampleAt > kSwipeBurstGap)
        tracker = {};
    if (touching < kSwipeFingers) {
        tracker = {};
        return {};
    }
    tracker.lastSampleAt = uptime;
    if (!tracker.anchorX || !tracker.anchorY) {
        tracker.anchorX = x;
        tracker.anchorY = y;
        return {SwipeStep::Result::anchored, std::nullopt};
    }
    if (tracker.firedInThisBurst)
        return {};
    const double dx = x - *tracker.anchorX;
    const double dy = y - *tracker.anchorY;
    if (!(std::abs(dx) > kSwipeThreshold && std::abs(dx) > std::abs(dy)))
        return {};
    tracker.firedInThisBurst = true;
    const bool right = naturalScrolling ? dx < 0 : dx > 0;
    return {SwipeStep::Result::fired, right ? SpaceSwitchDirection::right : SpaceSwitchDirection::left};
}

} // namespace wrenfold::fullscreenrecognition
