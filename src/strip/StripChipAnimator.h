#pragma once

#include "chips/ChipLabelMetrics.h"
#include "chips/ChipPainting.h"
#include "chips/LauncherLaunchTrace.h"
#include "model/StringKeyed.h"
#include "platform/Scheduler.h"
#include "strip/StripChip.h"
#include "strip/StripDragState.h"
#include "strip/StripRowPainter.h"

#include <QRectF>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class Environment;
} // namespace platform
class AppSettingsStore;
class ChipAnimationTrace;
class ChipPressGesture;
class StripDropReceiver;
class StripFramesBefore;
class StripProjectionFeed;
struct StripRowLayout;

// How the strip's chips move on the injected clock: hover and press, label boxes growing and shrinking,
// chips sliding to new slots, arriving, leaving where they stood and the folders', shelf's and Trash's
// entrance, landing drops, and launching applications' bounce. Runs the 60 Hz animation frames while
// anything moves. Main thread only.
class StripChipAnimator {
public:
    struct Services {
        const platform::Clock& clock;
        platform::Scheduler& scheduler;
        const platform::Environment& environment;
        // Where the launch trace's lines go.
        std::function<void(const std::string&)> printLine;
        // Records the chips' hover and press animations while its switch is on; may be absent.
        ChipAnimationTrace* animationTrace;
        const StripProjectionFeed& feed;
        const AppSettingsStore& settings;
        const StripDropReceiver& drops;
        // The chip under the pointer.
        std::function<const std::optional<std::string>&()> hoveredEntryID;
        // Draws again what moved since the last frame; lays the row out again (label boxes moved), then draws
        // again what moved.
        std::function<void()> repaint;
        std::function<void()> relayout;
        // Every animated label box width, frame by frame.
        std::function<void(const std::string& chipID, double width)> onLabelBoxWidthTick;
    };

    explicit StripChipAnimator(Services services);
    StripChipAnimator(const StripChipAnimator&) = delete;
    StripChipAnimator& operator=(const StripChipAnimator&) = delete;
    ~StripChipAnimator();

    // Label boxes move to their new widths along the label curve, from `widthsBefore` where they were at
    // rest; a new chip's box (none before) starts at its width.
    void animateLabelBoxes(const std::map<std::string, double>& changed,
                           const std::map<std::string, double>& widthsBefore);
    // The chips just built move from where the ones before them stood (`previousFrames`) to their slots in
    // `layout`; the ones gone fade where they stood.
    void animateTransitions(StripFramesBefore& previousFrames, const std::vector<StripChip>& previousChips,
                            const StripRowLayout& layout);
    // Launcher chips of launching applications bounce until the launch ends.
    void updateLaunchBounces();
    // Hover and drop looks follow the hovered chip and what files dragged from outside hover.
    void updateHoverTargets();
    // The row was drawn with the desktop's windows: from now on chips arriving, moving and leaving animate.
    void rowPainted() { hasPainted_ = true; }
    // The hovered chip changed: traced, and the launch trace hears of launcher chips.
    void hoverChanged(const std::optional<std::string>& from, const std::optional<std::string>& to);
    void scheduleFrames();
    // Whether anything moves or is about to: a change at rest needs no frames.
    bool isAnimating() const;

    // The chip's press gesture, made on first use and kept while the chip is shown.
    ChipPressGesture& gesture(const std::string& entryID);
    // The chip's press gesture when it was ever pressed; none otherwise.
    ChipPressGesture* existingGesture(const std::string& entryID);
    bool isChipPressed(const std::string& entryID) const;
    double chipScale(const std::string& entryID) const;
    ChipMotion motion(const StripChip& chip) const;
    // Every chip held away from rest, shown (by id, no departed frame) or departing (with the frame where it
    // stood), with its motion now. Records no trace.
    void forEachMovingChip(const std::function<void(const std::string& entryID, const QRectF* departedFrame,
                                                    const ChipMotion&)>& visit) const;
    ZoneChipLook zoneLook(const StripChip& chip) const;
    // Every label box away from rest, with its width as laid out now.
    void forEachLabelBox(const std::function<void(const std::string& entryID, double width)>& visit) const;
    // The chips shown or departing that move or are held away from rest.
    std::size_t animatedChipCount() const { return animations_.size() + departing_.size(); }
    bool isDeparting(const std::string& entryID) const { return departing_.contains(entryID); }
    std::vector<std::pair<StripChip, QRectF>> departingChips() const;
    // The farthest any chip slides from its slot until the row comes to rest.
    double slideReach() const { return slideReach_; }
    // The folder, shelf and Trash chips that have played their entrance in this strip; one forgotten plays it
    // again when it returns.
    const std::set<std::string>& animatedEntryIDs() const { return animatedEntryIDs_; }
    void forgetEntrances(const std::function<bool(const std::string& entryID)>& forget);
    void traceEvent(const std::optional<std::string>& entryID, std::string_view event) const;
    LauncherLaunchTrace& launchTrace() { return launchTrace_; }

private:
    struct ChipAnimation;
    ChipAnimation& animation(const std::string& entryID);
    static ChipMotion motionOf(const ChipAnimation& animation);
    // Ends the animation frames once nothing moves; true when it did.
    bool stopFramesAtRest();

    Services services_;
    // Only chips with something moving, or held away from rest (the hovered one).
    StringKeyedMap<std::unique_ptr<ChipAnimation>> animations_;
    StringKeyedMap<std::unique_ptr<ChipPressGesture>> gestures_;
    struct Departing {
        StripChip chip;
        QRectF frame;
        std::unique_ptr<ChipAnimation> animation;
    };
    std::map<std::string, Departing> departing_;
    std::set<std::string> animatedEntryIDs_;
    // The farthest any chip was set sliding from its slot since the row last came to rest: no chip is drawn
    // further than this beside its slot (a sliding spring does not overshoot its start).
    double slideReach_ = 0;
    // Whether a label box was still moving at the last animation frame.
    bool labelsMovedLastFrame_ = false;
    std::optional<StripDropGhost> lastAppGhost_;
    // Until the row is first drawn with the desktop's windows nobody saw chips arrive, move or leave, so
    // nothing animates: the first windows (published a turn after the start, made into chips a turn later)
    // show in place instead of fading in, also on a strip painted as it was shown, before they came.
    bool hasPainted_ = false;
    platform::TimerHandle frameTimer_;
    // The launch trace of the launcher chips, and whether each one shown was launching.
    LauncherLaunchTrace launchTrace_;
    std::map<std::string, std::pair<std::string, bool>> launcherChipsShown_;
};

} // namespace wrenfold
