#include "strip/StripPointerInput.h"

#include "chips/ChipIntents.h"
#include "chips/ChipPressGesture.h"
#include "diagnostics/HoverTrace.h"
#include "model/AppDisplayNameCache.h"
#include "platform/DesktopRoles.h"
#include "runtime/AppRuntime.h"
#include "stores/AppSettingsStore.h"
#include "strip/StripChipAnimator.h"
#include "strip/StripDropReceiver.h"
#include "strip/StripGapGeometry.h"
#include "strip/StripProjectionFeed.h"
#include "strip/StripRowPresenter.h"
#include "strip/StripSurface.h"

#include <algorithm>
#include <filesystem>

namespace wrenfold {

StripPointerInput::StripPointerInput(Services services)
    : services_(std::move(services)),
      pointerTracker_(services_.environment,
                      {.scheduler = services_.scheduler,
                       .mouseLocation = [this] { return mouseLocation(); },
                       .visibleScreenRect = [this] -> std::optional<platform::Rect> {
                           if (!services_.isVisible()) {
                               return std::nullopt;
                           }
                           const auto& bar = services_.presenter.layout().barSize;
                           return stripScreenRect(*services_.surface.frames, {0, 0, bar.width, bar.height});
                       }}) {
    pointerTracker_.onMove = [this](std::optional<platform::Point> point) { handlePointerMove(point); };
    grip_ = std::make_shared<StripResizeGripView>(StripResizeGripView::Services{
        .mouseLocation = [this] { return pointerOnScreen_; },
        .visibleScreenRect =
            [this] {
                const auto& bar = services_.presenter.layout().barSize;
                return services_.isVisible()
                           ? stripScreenRect(*services_.surface.frames, {0, 0, bar.width, bar.height})
                           : std::nullopt;
            }});
    grip_->shouldClaim = [this](platform::Point point) { return isInResizeGripZone(point); };
    grip_->onEvent = services_.onInteractiveResize;
}

StripPointerInput::~StripPointerInput() {
    if (shownTooltip_ && services_.onWindowTitleTooltipEvent) {
        services_.onWindowTitleTooltipEvent(WindowTitleTooltipExit{shownTooltip_->chipID});
    }
}

void StripPointerInput::detach() {
    grip_->detach(); // a drag in progress ends with the strip
    pointerTracker_.detach();
}

platform::Point StripPointerInput::mouseLocation() const {
    return services_.mouseLocation ? services_.mouseLocation() : eventPointOnScreen_;
}

bool StripPointerInput::setHoverGate(bool suppressed, std::optional<std::string> exempt) {
    if (suppressed == hoverSuppressed_ && exempt == hoverExemptEntryID_) {
        return false;
    }
    hoverSuppressed_ = suppressed;
    hoverExemptEntryID_ = std::move(exempt);
    return true;
}

std::optional<WindowTitleTooltipRequest> StripPointerInput::titleTooltipRequest() const {
    if (services_.stores.settings.hoverStyle() != HoverStyle::standard || !hoveredEntryID_ ||
        !hoveredAnchor_) {
        return std::nullopt;
    }
    const auto entry =
        std::ranges::find(services_.feed.projection().entries, *hoveredEntryID_, &StripEntry::id);
    if (entry == services_.feed.projection().entries.end()) {
        return std::nullopt;
    }
    auto title = tooltipTitle(*entry);
    if (!title) {
        return std::nullopt;
    }
    return WindowTitleTooltipRequest{*hoveredEntryID_, std::move(*title), *hoveredAnchor_};
}

std::optional<std::string> StripPointerInput::tooltipTitle(const StripEntry& entry) const {
    const auto appName = [this](const std::string& bundleID) {
        std::string name = services_.displayNames.displayName(bundleID, services_.resolveDisplayName);
        // This program's own chip names the taskbar rather than its process.
        return name == "wrenfold-v2" ? std::string("Taskbar") : name;
    };
    if (const auto* item = entry.windowItem()) {
        return appName(item->bundleIdentifier.value_or(item->appID));
    }
    if (const auto* app = entry.as<StripEntry::MessagingApp>()) {
        return appName(app->bundleID);
    }
    if (const auto* app = entry.as<StripEntry::KeptApp>()) {
        return appName(app->bundleID);
    }
    if (const auto* folder = entry.as<StripEntry::PinnedFolder>()) {
        const std::filesystem::path path(folder->path);
        const auto name = path.filename().empty() ? path.parent_path().filename() : path.filename();
        return name.empty() ? folder->path : name.string();
    }
    if (entry.is<StripEntry::Shelf>()) {
        const std::size_t count = services_.shelfItemCount ? services_.shelfItemCount() : 0;
        return count == 0 ? std::string("Shelf") : "Shelf · " + std::to_string(count);
    }
    if (entry.is<StripEntry::Trash>()) {
        return "Trash";
    }
    return std::nullopt;
}

void StripPointerInput::refreshHover() {
    std::optional<std::string> hovered;
    const StripExternalDrop& externalDrop = services_.drops.state();
    const auto& ghost = externalDrop.ghost();
    const auto& point = services_.surface.pointer->value;
    // Something dragged from outside over the strip hovers nothing; a placeholder among the folders does not
    // stop hovering.
    const bool dropHovering =
        externalDrop.isHoverActive() || (ghost && ghost->zone == StripDropGhost::Zone::live);
    if (point && !dropHovering) {
        hovered = hoveredChipAt(*point);
    }
    // While a chip rides the carrier nothing else lights up under it, but the chip it belongs to.
    if (hovered && hoverSuppressed_ && hovered != hoverExemptEntryID_) {
        hovered.reset();
    }
    if (hovered != hoveredEntryID_) {
        services_.animator.hoverChanged(hoveredEntryID_, hovered);
        hoveredEntryID_ = hovered;
        services_.animator.updateHoverTargets();
        services_.animator.scheduleFrames();
    }
    const auto* slot = hovered ? services_.presenter.layout().slot(*hovered) : nullptr;
    hoveredAnchor_ = slot ? stripScreenRect(*services_.surface.frames, slot->frame) : std::nullopt;
    refreshTitleTooltip();
}

std::optional<std::string> StripPointerInput::hoveredChipAt(platform::Point point) {
    const StripRowLayout& layout = services_.presenter.layout();
    if (point.x < 0 || point.x > layout.barSize.width) {
        return std::nullopt; // a chip scrolled out of the bar
    }
    const auto& chips = services_.feed.chips();
    hoverFrames_.clear();
    hoverChipIndexes_.clear();
    for (std::size_t i = 0; i < layout.slots.size() && i < chips.size(); ++i) {
        if (chips[i].kind == StripChip::Kind::divider || chips[i].kind == StripChip::Kind::dropGhost) {
            continue;
        }
        platform::Rect frame = layout.slots[i].frame;
        // Only what shows of a chip scrolling under the folders and the Trash.
        if (layout.scrolls(i) && frame.maxX() > layout.scrollingEndX()) {
            if (frame.minX() >= layout.scrollingEndX())
                continue;
            frame.size.width = layout.scrollingEndX() - frame.minX();
        }
        hoverFrames_.push_back({chips[i].entryID, frame});
        hoverChipIndexes_.push_back(i);
    }
    // Between two chips the nearer one stays lit, so the hover does not flicker off in the gap.
    const auto hit =
        stripgap::hitTestChipFrame(point, hoverFrames_, kHoverSlop * services_.feed.metrics().scale);
    return hit ? std::optional<std::string>(chips[hoverChipIndexes_[*hit]].entryID) : std::nullopt;
}

void StripPointerInput::refreshTitleTooltip() {
    auto request = titleTooltipRequest();
    if (request == shownTooltip_) {
        return;
    }
    const auto previous = std::exchange(shownTooltip_, request);
    if (!services_.onWindowTitleTooltipEvent) {
        return;
    }
    if (request) {
        services_.onWindowTitleTooltipEvent(*request);
    } else {
        services_.onWindowTitleTooltipEvent(WindowTitleTooltipExit{previous->chipID});
    }
}

platform::Point StripPointerInput::notePointer(platform::Point stripPoint) {
    const platform::Rect& root = services_.surface.frames->stripRootScreenRect;
    pointerOnScreen_ = {root.minX() + stripPoint.x, root.maxY() - stripPoint.y};
    return pointerOnScreen_;
}

void StripPointerInput::trackerEvent(platform::Point stripPoint, void (StripPointerTracker::*report)()) {
    const platform::Rect& root = services_.surface.frames->stripRootScreenRect;
    eventPointOnScreen_ = {root.minX() + stripPoint.x, root.maxY() - stripPoint.y};
    (pointerTracker_.*report)();
}

std::optional<platform::Point> StripPointerInput::stripLocalPoint(platform::Point screenPoint) const {
    const platform::Rect& root = services_.surface.frames->stripRootScreenRect;
    if (root == platform::Rect{}) {
        return std::nullopt;
    }
    return platform::Point{screenPoint.x - root.minX(), root.maxY() - screenPoint.y};
}

void StripPointerInput::handlePointerMove(std::optional<platform::Point> screenPoint) {
    pointerMoved(screenPoint ? stripLocalPoint(*screenPoint) : std::nullopt);
    if (auto* trace = services_.hoverTrace) {
        trace->pointer(screenPoint ? screenPoint->x : -1, hoveredEntryID_);
    }
}

void StripPointerInput::pointerMoved(std::optional<platform::Point> point) {
    const bool entered = point && !services_.surface.pointer->value;
    services_.surface.pointer->value = point;
    if (point) {
        notePointer(*point);
    }
    if (entered && services_.onInteractiveResize) {
        services_.onInteractiveResize({.kind = StripResizeGripEvent::Kind::pointerEnteredBar,
                                       .pointer = std::nullopt,
                                       .hitTest = [this](platform::Point screenPoint) {
                                           const platform::Rect& root =
                                               services_.surface.frames->stripRootScreenRect;
                                           const bool inContent =
                                               root != platform::Rect{} && root.contains(screenPoint);
                                           return std::pair(inContent, isInResizeGripZone(screenPoint));
                                       }});
    }
    if (grip_->isDragActive()) {
        grip_->mouseDragged();
    } else if (point && mouseButtonDown_ && services_.dragPointerMoved(*point) && pressedEntryID_) {
        services_.animator.gesture(*pressedEntryID_).cancel(); // the chip rides the carrier, not pressed
    }
    refreshHover();
    refreshGripHover();
}

void StripPointerInput::refreshGripHover() {
    const bool hovered = services_.surface.pointer->value && isResizeGripHoverPoint(pointerOnScreen_);
    if (hovered == gripHovered_ || grip_->isDragActive()) {
        return; // the drag reports where it ends itself
    }
    gripHovered_ = hovered;
    if (services_.onInteractiveResize) {
        services_.onInteractiveResize({.kind = StripResizeGripEvent::Kind::hover,
                                       .pointer = hovered ? std::optional(pointerOnScreen_) : std::nullopt,
                                       .hitTest = {}});
    }
}

std::vector<platform::Rect> StripPointerInput::allChipFrames() const {
    const StripFrameBox& box = *services_.surface.frames;
    std::vector<platform::Rect> frames;
    for (const auto* map : {&box.chipFrames, &box.folderChipFrames, &box.messagingChipFrames}) {
        for (const auto& [id, frame] : *map) {
            frames.push_back(frame);
        }
    }
    if (box.shelfFrame != platform::Rect{}) {
        frames.push_back(box.shelfFrame);
    }
    if (services_.stores.settings.showTrash() && box.trashFrame != platform::Rect{}) {
        frames.push_back(box.trashFrame);
    }
    return frames;
}

bool StripPointerInput::isInResizeGripZone(platform::Point screenPoint) const {
    const platform::Rect& root = services_.surface.frames->stripRootScreenRect;
    if (services_.drops.state().ghost() || root == platform::Rect{}) {
        return false;
    }
    const double s = services_.feed.metrics().scale;
    return stripgap::isPointInStripGap({screenPoint.x - root.minX(), root.maxY() - screenPoint.y},
                                       {0, 0, root.width(), root.height()}, allChipFrames(), 5 * s, 2.5 * s);
}

bool StripPointerInput::isResizeGripHoverPoint(platform::Point screenPoint) const {
    return !mouseButtonDown_ && isInResizeGripZone(screenPoint);
}

void StripPointerInput::pointerPressed(platform::Point point) {
    notePointer(point);
    mouseButtonDown_ = true;
    // A press in the grip zone drags the taskbar's height instead of pressing a chip.
    if (grip_->claims(StripResizeGripView::MouseEventType::leftDown, false)) {
        grip_->mouseDown();
        return;
    }
    const std::vector<StripChip>& chips = services_.feed.chips();
    const auto index = services_.presenter.layout().hitTest(point);
    if (!index || chips[*index].kind == StripChip::Kind::divider || chips[*index].slotHidden) {
        pressedEntryID_.reset();
        return;
    }
    const StripChip& chip = chips[*index];
    pressedEntryID_ = chip.entryID;
    auto& gesture = services_.animator.gesture(chip.entryID);
    gesture.setEnabled(!chip.isLaunching);
    gesture.pointerDown();
    services_.animator.traceEvent(chip.entryID, "tapPressed");
    services_.dragPressed(chip, point);
}

void StripPointerInput::pointerReleased(platform::Point point) {
    notePointer(point);
    mouseButtonDown_ = false;
    if (grip_->isDragActive()) {
        grip_->mouseUp();
        gripHovered_ = isResizeGripHoverPoint(pointerOnScreen_);
        return;
    }
    if (services_.dragReleased()) {
        pressedEntryID_.reset();
        return;
    }
    const auto pressed = std::exchange(pressedEntryID_, std::nullopt);
    if (!pressed) {
        return;
    }
    if (auto* gesture = services_.animator.existingGesture(*pressed)) {
        gesture->pointerUp();
    }
    services_.animator.traceEvent(pressed, "tapReleased");
    // A click is a release over the chip it pressed.
    const std::vector<StripChip>& chips = services_.feed.chips();
    const auto index = services_.presenter.layout().hitTest(point);
    if (index && chips[*index].entryID == *pressed) {
        tap(chips[*index]);
    }
}

void StripPointerInput::tap(const StripChip& chip) {
    if ((chip.kind == StripChip::Kind::shelf || chip.kind == StripChip::Kind::trash) &&
        services_.onZoneChipTap) {
        services_.onZoneChipTap(chip);
        return;
    }
    AppRuntime& runtime = services_.stores.runtime;
    if (chip.window) {
        WindowChipIntents::handleTap(
            chip.window->item, nullptr,
            [&runtime](UserIntentAction action, const WindowID& id) { runtime.performIntent(action, id); });
        return;
    }
    if (chip.kind == StripChip::Kind::pinnedFolder) {
        toggleFolderPopup(chip.entryID);
        return;
    }
    if (chip.kind != StripChip::Kind::launcher) {
        return;
    }
    const std::string bundleID = chip.bundleID;
    const bool running = chip.isRunning;
    auto& activation = services_.activation;
    // A running application without a window opens one again; otherwise a click hides an active application,
    // brings a running one forward or launches a stopped one.
    std::function<void()> reopen;
    if (running && !services_.feed.projection().hasWindowItem(bundleID)) {
        reopen = [&activation, bundleID] { reopenApplication(activation, bundleID); };
    }
    const auto trace = services_.animator.launchTrace().forChip(bundleID);
    const auto click =
        clickLauncherChip(chip.isLaunching, reopen, [&activation, &runtime, bundleID, running, trace] {
            activateOrLaunch(
                activation, bundleID, running, false,
                [&runtime, bundleID, trace] {
                    const bool accepted = runtime.launchApp(bundleID);
                    if (trace)
                        trace(accepted ? "runtime accepted launch" : "runtime rejected launch");
                },
                nullptr);
        });
    if (click == LauncherClick::ignoredWhileLaunching && trace)
        trace("tap ignored while launching");
}

void StripPointerInput::toggleFolderPopup(const std::string& entryID) {
    const auto entry = std::ranges::find(services_.feed.projection().entries, entryID, &StripEntry::id);
    const auto* folder =
        entry == services_.feed.projection().entries.end() ? nullptr : entry->as<StripEntry::PinnedFolder>();
    const auto frame = services_.surface.frames->folderChipFrames.find(entryID);
    if (!folder || frame == services_.surface.frames->folderChipFrames.end() ||
        !services_.onFolderPopupToggle) {
        return;
    }
    // Nothing until the panel has told where the strip is.
    if (const auto anchor = stripScreenRect(*services_.surface.frames, frame->second)) {
        services_.onFolderPopupToggle(folder->path, *anchor);
    }
}

void StripPointerInput::handleGesture(platform::Point screenPoint) {
    const auto point = stripLocalPoint(screenPoint);
    if (!point) {
        return;
    }
    for (const auto& [id, frame] : services_.surface.frames->folderChipFrames) {
        if (frame.contains(*point)) {
            toggleFolderPopup(id);
            return;
        }
    }
    const auto& chipFrames = services_.surface.frames->chipFrames;
    const auto hit =
        std::ranges::find_if(chipFrames, [&](const auto& item) { return item.second.contains(*point); });
    if (hit == chipFrames.end()) {
        return;
    }
    const auto entry = std::ranges::find(services_.feed.projection().entries, hit->first, &StripEntry::id);
    const StripItem* item =
        entry == services_.feed.projection().entries.end() ? nullptr : entry->windowItem();
    if (!item || !platform::isFileManager(item->bundleIdentifier) || item->isAppLevelFallback) {
        return;
    }
    // The chip pulses as its window's folder opens.
    services_.animator.gesture(hit->first).pulse();
    if (const auto anchor = stripScreenRect(*services_.surface.frames, hit->second);
        anchor && services_.onFinderWindowPreview) {
        services_.onFinderWindowPreview(*item, *anchor);
    }
}

} // namespace wrenfold
