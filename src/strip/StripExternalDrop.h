#pragma once

#include "chips/StripDropRouting.h"
#include "platform/Geometry.h"
#include "platform/Scheduler.h"
#include "strip/StripDragState.h"
#include "strip/StripFrameBox.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold {

// The chip whose middle is nearest to x (width and height above 0; the identifier that sorts first on a
// tie) and whether x lies right of that middle.
std::pair<std::optional<std::string>, bool> nearestFrameByMidX(const StripFrameBox::Frames& frames, double x);

// The dropped items a drop on the pinned folders' gap pins, in their dragged order: folders only, never an
// application bundle or a file.
std::vector<QUrl> droppedFoldersToPin(const std::vector<QUrl>& urls, const TrashLocations& trash);

// What the strip keeps while something dragged from another application hovers it: the target under the
// pointer, the placeholder slot of an application about to join the strip (or of folders about to be
// pinned), the width the strip is held at, and the start of the right-hand zone of folders and Trash. A
// hover that hears nothing for 0.35 s ends, unless it rests held still; a ghost left by a committed drop goes
// after 1.0 s at the latest. Stale timers never act on a newer drag: the watchdog compares generations. Main
// thread only.
class StripExternalDrop {
public:
    static constexpr platform::TimeInterval kWatchdog = 0.35;
    static constexpr platform::TimeInterval kGhostTimeout = 1.0;

    struct Services {
        platform::Scheduler& scheduler;
        StripFrameBox& frames;
        // Whether the Trash chip shows now: the setting may change while the strip lives.
        std::function<bool()> showTrash;
        // The drop state changed: the strip renders again.
        std::function<void()> changed;
        // An application's placeholder appeared or went: the panels lay themselves out again.
        std::function<void()> onAppGapPresenceChange;
        // Where the pointer is while a mouse button is down, none otherwise; may be absent. A drag from
        // another X program reports a position only when the pointer moves, so a hover whose pointer rests,
        // button down, where the last target came is still there when the watchdog fires.
        std::function<std::optional<platform::Point>()> heldPointer = {};
    };

    explicit StripExternalDrop(Services services);

    bool isHoverActive() const { return hoverActive_; }
    const std::optional<StripDropRouting::Target>& target() const { return target_; }
    const std::optional<StripDropGhost>& ghost() const { return ghost_; }
    const std::optional<double>& frozenStripWidth() const { return frozenWidth_; }

    // The strip keeps its width while hovered, unless told that the drag brings a new application chip.
    void beginHover(const StripDropRouting::Target& target);
    void keepWidthFree() { frozenWidth_.reset(); }
    void setTarget(const StripDropRouting::Target& target);
    void endHover(bool committed);
    // The pointer moved to `x` in the strip's space with the dragged application's bundle identifier, if any.
    void updateGhost(const StripDropRouting::Target& target, const std::optional<std::string>& bundleID,
                     bool pinsFolders, double x);
    void clearGhost();

private:
    void setGhost(std::optional<StripDropGhost> ghost);
    void scheduleGhostTimeout();
    void armWatchdog(std::uint64_t generation);
    std::optional<platform::Point> heldPointer() const;

    Services services_;
    bool hoverActive_ = false;
    std::optional<StripDropRouting::Target> target_;
    std::optional<StripDropGhost> ghost_;
    std::optional<double> frozenWidth_;
    std::uint64_t generation_ = 0;
    // Where the pointer rested, button down, at the last target.
    std::optional<platform::Point> heldAt_;
    platform::TimerHandle watchdog_;
    platform::TimerHandle ghostTimeout_;
};

} // namespace wrenfold
