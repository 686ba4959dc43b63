#pragma once

#include "platform/Geometry.h"
#include "platform/Processes.h"
#include "platform/WindowNumber.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

// How the user asked a window to go full screen.
enum class FullscreenIntentSource { greenButton, keyboardShortcut };
std::string_view rawValue(FullscreenIntentSource source);
// Exact raw values only: a string that differs in letter case is no source.
std::optional<FullscreenIntentSource> fullscreenIntentSource(std::string_view raw);

// A Space switch: left goes to the Space before the current one in the display's order, right to the next.
enum class SpaceSwitchDirection { left, right };
std::string_view rawValue(SpaceSwitchDirection direction);
std::optional<SpaceSwitchDirection> spaceSwitchDirection(std::string_view raw);

// A predicted full-screen transition of the frontmost window. Frames are window-server rectangles.
struct FullscreenIntentRequest {
    FullscreenIntentSource source = FullscreenIntentSource::greenButton;
    std::uint64_t cacheGeneration = 0;
    platform::Pid pid = 0;
    platform::WindowNumber focusedWindowID = 0;
    platform::Rect screenCGFrame;
    bool operator==(const FullscreenIntentRequest&) const = default;
};

// What the monitor knows about the frontmost window, shared with the tap thread.
struct FullscreenIntentSnapshot {
    std::uint64_t generation = 0;
    platform::Pid pid = 0;
    platform::WindowNumber focusedWindowID = 0;
    platform::Rect buttonFrame;
    platform::Rect windowFrame;
    platform::Rect screenCGFrame;
    // The screens that carry a taskbar.
    std::vector<platform::Rect> panelScreenCGFrames;
    bool isFullscreen = false;
    bool buttonEnabled = false;
    bool operator==(const FullscreenIntentSnapshot&) const = default;
};

// The Spaces of one display, in the window server's (left-to-right) order.
struct SpaceLayoutSnapshot {
    std::vector<std::int64_t> orderedSpaceIDs;
    std::set<std::int64_t> fullscreenSpaceIDs;
    std::int64_t currentSpaceID = 0;
    bool operator==(const SpaceLayoutSnapshot&) const = default;

    // Whether a switch in the direction goes from an ordinary Space into a full-screen one.
    bool switchEntersFullscreenSpace(SpaceSwitchDirection direction) const;
};

// The Space layouts of every display. Frames are in screen coordinates (origin bottom left, y up).
struct SpaceLayoutDirectory {
    struct Entry {
        std::string displayUUID;
        platform::Rect appKitFrame;
        SpaceLayoutSnapshot layout;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;
    bool operator==(const SpaceLayoutDirectory&) const = default;

    bool canEnterFullscreenSpace() const;
    std::vector<Entry> entriesEnteringFullscreenSpace(SpaceSwitchDirection direction) const;
    // Where a switch is expected: the only candidate, else the one under the point, else the first.
    std::optional<Entry> target(SpaceSwitchDirection direction, platform::Point near) const;
    std::optional<Entry> entry(platform::Point containing) const;
    std::optional<Entry> entry(std::string_view displayUUID) const;
};

// The trackpad-swipe recogniser's state.
struct SpaceSwipeTracker {
    std::optional<double> anchorX;
    std::optional<double> anchorY;
    std::optional<double> lastSampleAt;
    bool firedInThisBurst = false;
    bool operator==(const SpaceSwipeTracker&) const = default;
};

// At most one snapshot refresh in flight; requests meanwhile fold into one trailing refresh. Tokens are never
// reused.
struct FullscreenIntentRefreshCoalescer {
    std::optional<std::uint64_t> activeToken;
    bool needsTrailingRefresh = false;
    std::uint64_t nextToken = 0;
    bool operator==(const FullscreenIntentRefreshCoalescer&) const = default;

    // The token of a refresh to start, or none while one is in flight.
    std::optional<std::uint64_t> begin();
    // For the active token's completion: the token of the trailing refresh to start, if one is due.
    std::optional<std::uint64_t> finish(std::uint64_t token);
    void reset();
};

// One hand-off from the tap thread to the main thread. It only moves forward: pending to executing to
// completed, or pending to cancelled, so work that started always finishes and cancelled work never runs.
class FullscreenIntentHandoffGate {
public:
    enum class State { pending, executing, completed, cancelled };

    bool beginExecution();
    void finishExecution();
    bool cancelIfPending();
    State state() const;

private:
    mutable std::mutex mutex_;
    State state_ = State::pending;
};

} // namespace wrenfold
