#include "strip/StripChipAnimator.h"

#include "chips/ChipAnimationTrace.h"
#include "chips/ChipPressGesture.h"
#include "model/EnvironmentSwitch.h"
#include "platform/ui/AnimatedValue.h"
#include "stores/AppSettingsStore.h"
#include "strip/StripDropReceiver.h"
#include "strip/StripFramesBefore.h"
#include "strip/StripProjectionFeed.h"
#include "strip/StripRowLayout.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace wrenfold {

namespace {

// Whether a chip sliding from `before` to `after` can be seen on the way, in a bar `barWidth` wide: with room
// beside both for its hover's growth and a spring's overshoot. One that cannot takes its slot at once, so a
// window opening before thousands of chips out of view sets only the few in view sliding.
bool slideShows(const platform::Rect& before, const platform::Rect& after, double barWidth) {
    const double room = after.size.width + std::abs(before.origin.x - after.origin.x);
    const double from = std::min(before.minX(), after.minX()) - room;
    const double to = std::max(before.maxX(), after.maxX()) + room;
    return to >= 0 && from <= barWidth;
}

using platform::ui::Animation;

// How a chip names itself in the animation trace.
std::string_view traceKind(const StripChip& chip) {
    if (chip.window) {
        return chip.window->labelled ? "window" : "icon";
    }
    return "launcher";
}

constexpr platform::TimeInterval kFrameInterval = 1.0 / 60;

Animation labelAnimation(const platform::Environment& environment) {
    const auto curve = LabelAnimationCurve::parse(stringValue(EnvironmentSwitch::labelAnim, environment))
                           .value_or(LabelAnimationCurve{});
    return Animation::timed(curve.duration, {curve.x1, curve.y1, curve.x2, curve.y2});
}

// A label box as it is laid out and drawn while it moves: its width off its end by whole points, so the
// chips beside it step by whole pixels and keep the sub-pixel place they end at, and are drawn from the
// images kept of them instead of rasterised anew every frame. It ends exactly at its width.
double shownLabelBoxWidth(const platform::ui::AnimatedValue<double>& box) {
    return box.target() + std::round(box.value() - box.target());
}

} // namespace

// The animated values of one chip, made when one of them starts moving and dropped once all are back at rest
// where a chip without any is drawn: at 5,000 windows almost none animates.
struct StripChipAnimator::ChipAnimation {
    platform::ui::AnimatedValue<double> hover;
    platform::ui::AnimatedValue<double> quietScale;
    platform::ui::AnimatedValue<double> press;
    // The shelf's and the Trash's drop-target look: 0 idle, 1 while dragged files hover it.
    platform::ui::AnimatedValue<double> drop;
    // Only while the box moves; at rest the chip's own label box width is where it ended.
    std::optional<platform::ui::AnimatedValue<double>> labelBox;
    // Coming and going: 0 gone, 1 in place; the landing grow; the shift from the previous slot.
    platform::ui::AnimatedValue<double> appear;
    platform::ui::AnimatedValue<double> landing;
    platform::ui::AnimatedValue<double> slide;
    platform::ui::AnimatedValue<double> lift;
    platform::TimerHandle entrance;
    // A launching application's icon rises and falls every 0.25 s: 1 raised, 0 resting.
    platform::ui::AnimatedValue<double> bounce;
    platform::TimerHandle bounceTimer;
    bool bounceUp = false;

    explicit ChipAnimation(const platform::Clock& clock)
        : hover(clock, 0), quietScale(clock, 1), press(clock, 1), drop(clock, 0), appear(clock, 1),
          landing(clock, 1), slide(clock, 0), lift(clock, 0), bounce(clock, 0) {}

    bool isAnimating() const {
        return hover.isAnimating() || quietScale.isAnimating() || press.isAnimating() || drop.isAnimating() ||
               (labelBox && labelBox->isAnimating()) || appear.isAnimating() || landing.isAnimating() ||
               slide.isAnimating() || lift.isAnimating() || entrance.isActive() || bounce.isAnimating() ||
               bounceTimer.isActive();
    }

    // Still, and every value where a chip without animation state is drawn.
    bool isAtRest() const {
        return !isAnimating() && hover.value() == 0 && quietScale.value() == 1 && press.value() == 1 &&
               drop.value() == 0 && appear.value() == 1 && landing.value() == 1 && slide.value() == 0 &&
               lift.value() == 0 && bounce.value() == 0 && !bounceUp;
    }
};
StripChipAnimator::StripChipAnimator(Services services)
    : services_(std::move(services)),
      launchTrace_(services_.environment, services_.clock, services_.printLine) {}

StripChipAnimator::~StripChipAnimator() = default;

void StripChipAnimator::animateLabelBoxes(const std::map<std::string, double>& changed,
                                          const std::map<std::string, double>& widthsBefore) {
    for (const auto& [id, width] : changed) {
        const auto before = widthsBefore.find(id);
        if (before == widthsBefore.end() || !hasPainted_) {
            // A new label, and any before the row is first drawn, shows at its width, which the chip carries.
            if (const auto found = animations_.find(id); found != animations_.end()) {
                found->second->labelBox.reset();
            }
            continue;
        }
        auto& box = animation(id).labelBox;
        if (!box) {
            box.emplace(services_.clock, before->second);
        }
        box->set(width, labelAnimation(services_.environment));
    }
}

void StripChipAnimator::animateTransitions(StripFramesBefore& previousFrames,
                                           const std::vector<StripChip>& previousChips,
                                           const StripRowLayout& layout) {
    // The row's layout animation: the spring, or ease-in-out when the application placeholder just came or
    // went.
    const StripExternalDrop& externalDrop = services_.drops.state();
    const auto ghost = externalDrop.ghost() && externalDrop.ghost()->zone == StripDropGhost::Zone::live
                           ? externalDrop.ghost()
                           : std::nullopt;
    const auto layoutAnimation =
        ghost == lastAppGhost_ ? Animation::spring(0.28, 0.82) : Animation::easeInOut(0.22);
    lastAppGhost_ = ghost;
    const std::vector<StripChip>& chips = services_.feed.chips();
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const StripChip& chip = chips[i];
        const double x = layout.slots[i].frame.origin.x;
        if (const platform::Rect* before = previousFrames.find(i, chip.entryID)) {
            if (hasPainted_ && before->origin.x != x &&
                (animations_.contains(chip.entryID) ||
                 slideShows(*before, layout.slots[i].frame, layout.barSize.width))) {
                auto& slide = animation(chip.entryID).slide;
                slide.set(slide.value() + before->origin.x - x);
                slideReach_ = std::max(slideReach_, std::abs(slide.value()));
                slide.set(0, layoutAnimation);
            }
            continue;
        }
        departing_.erase(chip.entryID);
        if (!hasPainted_) {
            continue; // the first frame drawn shows everything in place
        }
        auto& motion = animation(chip.entryID);
        if (services_.drops.landingEntryIDs().contains(chip.entryID)) {
            motion.landing.set(0.01);
            motion.landing.set(1, Animation::timed(0.23, {0.4, 0.4, 0.7, 1.0}));
        } else {
            motion.appear.set(0);
            motion.appear.set(1, layoutAnimation);
        }
        const bool entrance = chip.kind == StripChip::Kind::pinnedFolder ||
                              chip.kind == StripChip::Kind::shelf || chip.kind == StripChip::Kind::trash;
        if (entrance && animatedEntryIDs_.insert(chip.entryID).second) {
            // Rises 8 points into place once per entry for the life of the strip.
            motion.lift.set(8);
            motion.appear.set(0);
            // Folders arrive one after another, 18 ms apart by their place, from the sixth on together.
            double delay = 0;
            if (chip.kind == StripChip::Kind::pinnedFolder) {
                const auto& paths = services_.feed.pinnedFolderPaths();
                const auto place = std::ranges::find_if(
                    paths, [&](const std::string& path) { return chip.entryID == "folder-" + path; });
                const auto position = place == paths.end() ? 1 : place - paths.begin() + 1;
                delay = static_cast<double>(std::min<std::ptrdiff_t>(position, 6)) * 0.018;
            }
            motion.entrance = services_.scheduler.after(0.05 + delay, [this, id = chip.entryID] {
                auto& m = animation(id);
                m.lift.set(0, Animation::spring(0.3, 0.8));
                m.appear.set(1, Animation::spring(0.3, 0.8));
                m.entrance.cancel();
                scheduleFrames();
            });
        }
    }
    // A change that kept every chip in its place (a retitle, a focus move) leaves none: that spares the set
    // of thousands of ids below.
    if (!hasPainted_ || previousFrames.samePlaces()) {
        return;
    }
    // Entries that are gone fade and shrink where they stood.
    std::unordered_set<std::string_view> shown;
    shown.reserve(chips.size());
    for (const StripChip& chip : chips) {
        shown.insert(chip.entryID);
    }
    for (const StripChip& chip : previousChips) {
        const platform::SharedText& id = chip.entryID;
        if (!shown.insert(id).second) {
            continue; // still shown, or already leaving
        }
        auto node = animations_.extract(id);
        auto gone =
            node.empty() ? std::make_unique<ChipAnimation>(services_.clock) : std::move(node.mapped());
        // A press on a chip that leaves ends with it.
        gestures_.erase(id);
        gone->appear.set(0, layoutAnimation);
        gone->bounceTimer.cancel(); // a chip leaving the screen stops bouncing where it is
        const platform::Rect& f = *previousFrames.findGone(id);
        departing_.insert_or_assign(
            id,
            Departing{chip, QRectF(f.origin.x, f.origin.y, f.size.width, f.size.height), std::move(gone)});
    }
}

StripChipAnimator::ChipAnimation& StripChipAnimator::animation(const std::string& entryID) {
    auto& slot = animations_[entryID];
    if (!slot) {
        slot = std::make_unique<ChipAnimation>(services_.clock);
    }
    return *slot;
}

void StripChipAnimator::updateLaunchBounces() {
    const auto flag = [](bool value) { return value ? "true" : "false"; };
    std::map<std::string, std::pair<std::string, bool>> shown;
    for (const StripChip& chip : services_.feed.chips()) {
        if (chip.kind != StripChip::Kind::launcher) {
            continue;
        }
        if (const auto before = launcherChipsShown_.find(chip.entryID); before == launcherChipsShown_.end())
            launchTrace_.write(chip.bundleID, std::string("appear isLaunching=") + flag(chip.isLaunching));
        else if (before->second.second != chip.isLaunching)
            launchTrace_.write(chip.bundleID, std::string("isLaunching=") + flag(chip.isLaunching));
        shown.try_emplace(chip.entryID, chip.bundleID, chip.isLaunching);
        const auto found = animations_.find(chip.entryID);
        if (chip.isLaunching && (found == animations_.end() || !found->second->bounceTimer.isActive())) {
            auto& motion = animation(chip.entryID);
            const auto toggle = [this, &motion, flag, bundleID = chip.bundleID] {
                motion.bounceUp = !motion.bounceUp;
                motion.bounce.set(motion.bounceUp ? 1 : 0, Animation::easeInOut(0.25));
                launchTrace_.write(bundleID, std::string("bounceUp=") + flag(motion.bounceUp));
            };
            launchTrace_.write(chip.bundleID, "bounce timer started");
            toggle(); // starts raised
            motion.bounceTimer = services_.scheduler.every(0.25, [this, toggle] {
                toggle();
                scheduleFrames();
            });
        } else if (!chip.isLaunching && found != animations_.end() && found->second->bounceTimer.isActive()) {
            auto& motion = *found->second;
            motion.bounceTimer.cancel();
            launchTrace_.write(chip.bundleID, "bounce timer stopped");
            if (std::exchange(motion.bounceUp, false))
                launchTrace_.write(chip.bundleID, "bounceUp=false");
            motion.bounce.set(0, Animation::easeInOut(0.25));
        }
    }
    for (const auto& [entryID, chip] : launcherChipsShown_) {
        if (!shown.contains(entryID))
            launchTrace_.write(chip.first, "disappear cleanup");
    }
    launcherChipsShown_ = std::move(shown);
}

bool StripChipAnimator::isChipPressed(const std::string& entryID) const {
    const auto it = gestures_.find(entryID);
    return it != gestures_.end() && it->second->isPressed();
}

double StripChipAnimator::chipScale(const std::string& entryID) const {
    const auto it = animations_.find(entryID);
    return it == animations_.end() ? 1.0 : it->second->quietScale.value() * it->second->press.value();
}

void StripChipAnimator::updateHoverTargets() {
    const bool quiet = services_.settings.hoverStyle() == HoverStyle::quiet;
    const auto dropTarget = services_.drops.dropTargetKind();
    const double scale = services_.feed.metrics().scale;
    const std::optional<std::string>& hoveredID = services_.hoveredEntryID();
    for (const StripChip& chip : services_.feed.chips()) {
        const bool zone = chip.kind == StripChip::Kind::shelf || chip.kind == StripChip::Kind::trash;
        if (zone) {
            const double drop = dropTarget == chip.kind ? 1.0 : 0.0;
            if (drop > 0 || animations_.contains(chip.entryID)) {
                auto& motion = animation(chip.entryID);
                if (motion.drop.target() != drop) {
                    motion.drop.set(drop, Animation::easeInOut(0.12));
                }
            }
        } else if (chip.kind != StripChip::Kind::window && chip.kind != StripChip::Kind::launcher) {
            continue;
        }
        const bool hovered = hoveredID == chip.entryID;
        if (!hovered && !animations_.contains(chip.entryID)) {
            continue; // never hovered: nothing to animate back
        }
        // The shelf and the Trash only grow: they have no pill.
        const double pill = hovered && !quiet && !zone ? 1.0 : 0.0;
        const double grow =
            hovered && quiet ? WindowChipPresentation::quietHoverScale(chip.width(scale), scale) : 1.0;
        auto& motion = animation(chip.entryID);
        if (motion.hover.target() != pill) {
            motion.hover.set(pill, Animation::easeInOut(0.18));
        }
        if (motion.quietScale.target() != grow) {
            motion.quietScale.set(grow, Animation::easeOut(0.12));
        }
    }
}

bool StripChipAnimator::isAnimating() const {
    return std::ranges::any_of(animations_, [](const auto& item) { return item.second->isAnimating(); }) ||
           !departing_.empty();
}

void StripChipAnimator::scheduleFrames() {
    services_.repaint();
    if (stopFramesAtRest()) {
        return;
    }
    if (frameTimer_.isActive()) {
        return;
    }
    frameTimer_ = services_.scheduler.every(kFrameInterval, [this] {
        bool labelsMoving = false;
        for (const auto& [id, motion] : animations_) {
            if (motion->labelBox && motion->labelBox->isAnimating()) {
                labelsMoving = true;
                if (services_.onLabelBoxWidthTick) {
                    services_.onLabelBoxWidthTick(id, shownLabelBoxWidth(*motion->labelBox));
                }
            }
        }
        std::erase_if(departing_, [](const auto& item) { return !item.second.animation->isAnimating(); });
        // Only label boxes change the slots' widths; other motion is drawn from the slots as they are. The
        // frame after the last moving one lays the boxes out at their final widths.
        if (labelsMoving || labelsMovedLastFrame_) {
            services_.relayout();
        } else {
            services_.repaint();
        }
        labelsMovedLastFrame_ = labelsMoving;
        stopFramesAtRest();
    });
}

bool StripChipAnimator::stopFramesAtRest() {
    std::erase_if(animations_, [](const auto& item) { return item.second->isAtRest(); });
    if (isAnimating()) {
        return false;
    }
    slideReach_ = 0; // nothing slides any more
    frameTimer_.cancel();
    return true;
}

ChipMotion StripChipAnimator::motion(const StripChip& chip) const {
    const ChipAnimation* found = nullptr;
    if (const auto it = animations_.find(chip.entryID); it != animations_.end()) {
        found = it->second.get();
    } else if (const auto gone = departing_.find(chip.entryID); gone != departing_.end()) {
        found = gone->second.animation.get();
    }
    if (!found) {
        return {};
    }
    const ChipAnimation& animation = *found;
    const ChipMotion motion = motionOf(animation);
    // Every frame of a hover animation is one sample of the trace.
    if (auto* trace = services_.animationTrace;
        trace && trace->isEnabled() && animation.hover.isAnimating()) {
        const double s = services_.feed.metrics().scale;
        const bool pill = chip.window && chip.window->labelled;
        trace->recordVisual(traceKind(chip), chip.entryID,
                            {motion.hoverProgress, 40 * s, 34 * s, 22 * s, pill ? motion.hoverProgress : 0},
                            isChipPressed(chip.entryID), services_.hoveredEntryID() == chip.entryID);
    }
    return motion;
}

void StripChipAnimator::forEachMovingChip(
    const std::function<void(const std::string& entryID, const QRectF* departedFrame, const ChipMotion&)>&
        visit) const {
    for (const auto& [id, animation] : animations_) {
        visit(id, nullptr, motionOf(*animation));
    }
    for (const auto& [id, gone] : departing_) {
        visit(id, &gone.frame, motionOf(*gone.animation));
    }
}

ChipMotion StripChipAnimator::motionOf(const ChipAnimation& animation) {
    ChipMotion motion;
    motion.hoverProgress = animation.hover.value();
    motion.hoverScale = animation.quietScale.value();
    motion.pressScale = animation.press.value();
    if (animation.labelBox) {
        motion.labelBoxWidth = shownLabelBoxWidth(*animation.labelBox);
    }
    const double appear = animation.appear.value();
    motion.opacity = std::clamp(appear, 0.0, 1.0) * std::clamp(animation.landing.value(), 0.0, 1.0);
    motion.transitionScale = 0.88 + 0.12 * appear;
    motion.landingScale = std::max(animation.landing.value(), 0.01);
    motion.offsetX = animation.slide.value();
    // The launch bounce lifts the icon 6 points, unscaled.
    motion.offsetY = animation.lift.value() - 6 * animation.bounce.value();
    return motion;
}

ZoneChipLook StripChipAnimator::zoneLook(const StripChip& chip) const {
    const ChipMotion moved = motion(chip);
    const auto it = animations_.find(chip.entryID);
    return {.hoverScale = moved.hoverScale,
            .pressScale = moved.pressScale,
            .dropProgress = it == animations_.end() ? 0.0 : it->second->drop.value(),
            .showsEject = services_.drops.showsEject()};
}

void StripChipAnimator::traceEvent(const std::optional<std::string>& entryID, std::string_view event) const {
    auto* trace = services_.animationTrace;
    if (!trace || !trace->isEnabled() || !entryID) {
        return;
    }
    const std::vector<StripChip>& chips = services_.feed.chips();
    const auto chip = std::ranges::find(chips, *entryID, &StripChip::entryID);
    if (chip != chips.end()) {
        trace->recordEvent(traceKind(*chip), chip->entryID, event, isChipPressed(chip->entryID),
                           services_.hoveredEntryID() == chip->entryID);
    }
}

std::vector<std::pair<StripChip, QRectF>> StripChipAnimator::departingChips() const {
    std::vector<std::pair<StripChip, QRectF>> chips;
    for (const auto& [id, gone] : departing_) {
        chips.emplace_back(gone.chip, gone.frame);
    }
    return chips;
}

void StripChipAnimator::hoverChanged(const std::optional<std::string>& from,
                                     const std::optional<std::string>& to) {
    traceEvent(from, "hoverExited");
    traceEvent(to, "hoverEntered");
    for (const auto& [entryID, state] : {std::pair(from, "false"), std::pair(to, "true")}) {
        if (const auto chip = launcherChipsShown_.find(entryID.value_or(""));
            chip != launcherChipsShown_.end())
            launchTrace_.write(chip->second.first, std::string("isHovering=") + state);
    }
}

ChipPressGesture& StripChipAnimator::gesture(const std::string& entryID) {
    auto& slot = gestures_[entryID];
    if (!slot) {
        slot = std::make_unique<ChipPressGesture>(
            ChipPressGesture::Services{
                services_.clock, services_.scheduler,
                wrenfold::isEnabled(EnvironmentSwitch::chipPressDown, services_.environment)},
            [this, entryID](bool pressed) {
                // Pressing eases out over 0.08 s; releasing springs back.
                animation(entryID).press.set(pressed ? WindowChipPresentation::kPressScale : 1.0,
                                             pressed ? Animation::easeOut(0.08)
                                                     : Animation::spring(0.22, 0.5));
                scheduleFrames();
            });
    }
    return *slot;
}

ChipPressGesture* StripChipAnimator::existingGesture(const std::string& entryID) {
    const auto it = gestures_.find(entryID);
    return it == gestures_.end() ? nullptr : it->second.get();
}

void StripChipAnimator::forEachLabelBox(
    const std::function<void(const std::string& entryID, double width)>& visit) const {
    for (const auto& [id, animation] : animations_) {
        if (animation->labelBox) {
            visit(id, shownLabelBoxWidth(*animation->labelBox));
        }
    }
}

void StripChipAnimator::forgetEntrances(const std::function<bool(const std::string& entryID)>& forget) {
    std::erase_if(animatedEntryIDs_, forget);
}

} // namespace wrenfold
