#include "strip/VuzeStripView.h"

#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"
#include "strip/StripChipAnimation.h"
#include "strip/StripDragBridge.h"

#include "strip/StripGapGeometry.h"
#include "strip/StripRowPainter.h"
#include "strip/StripTitlePaintTrace.h"

#include "appearance/AppearanceOverrides.h"
#include "appearance/ColorSchemeChoice.h"
#include "appearance/VuzePanelBackdrop.h"
#include "chips/ChipAnimationTrace.h"
#include "chips/ChipIntents.h"
#include "chips/ChipLabelMetrics.h"
#include "chips/GestureMonitorInstaller.h"
#include "chips/NativeMenuHost.h"
#include "chips/StripFileDropEvents.h"
#include "diagnostics/HoverTrace.h"
#include "model/AppDisplayNameCache.h"
#include "model/EnvironmentSwitch.h"
#include "model/StripProjectionRegistry.h"
#include "platform/Clock.h"
#include "runtime/AppRuntime.h"
#include "stores/AppSettingsStore.h"
#include "stores/BadgeStore.h"
#include "stores/DisplayTopologyStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/RunningApplicationStore.h"
#include "stores/StripOrderStore.h"

#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <filesystem>
#include <numeric>
#include <unordered_set>

namespace wrenfold {

using platform::ui::Animation;

std::optional<WindowTitleTooltipRequest> VuzeStripView::titleTooltipRequest() const {
    if (stores_.settings.hoverStyle() != HoverStyle::standard || !hoveredEntryID_ || !hoveredAnchor_) {
        return std::nullopt;
    }
    const auto entry = std::ranges::find(projection_->entries, *hoveredEntryID_, &StripEntry::id);
    if (entry == projection_->entries.end()) {
        return std::nullopt;
    }
    auto title = tooltipTitle(*entry);
    if (!title) {
        return std::nullopt;
    }
    return WindowTitleTooltipRequest{*hoveredEntryID_, std::move(*title), *hoveredAnchor_};
}

std::optional<std::string> VuzeStripView::tooltipTitle(const StripEntry& entry) const {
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

void VuzeStripView::refreshHover() {
    std::optional<std::string> hovered;
    const auto& ghost = externalDrop_.ghost();
    const auto& point = surface_.pointer->value;
    // Something dragged from outside over the strip hovers nothing; a placeholder among the folders does not
    // stop hovering.
    const bool dropHovering =
        externalDrop_.isHoverActive() || (ghost && ghost->zone == StripDropGhost::Zone::live);
    if (point && !dropHovering) {
        if (const auto index = layout_.hitTest(*point)) {
            const StripChip& chip = chips_[*index];
            if (chip.kind != StripChip::Kind::divider && chip.kind != StripChip::Kind::dropGhost) {
                hovered = chip.entryID;
            }
        }
    }
    // While a chip rides the carrier nothing else lights up under it, but the chip it belongs to.
    if (hovered && hoverSuppressed_ && hovered != hoverExemptEntryID_) {
        hovered.reset();
    }
    if (hovered != hoveredEntryID_) {
        traceEvent(hoveredEntryID_, "hoverExited");
        traceEvent(hovered, "hoverEntered");
        for (const auto& [entryID, state] :
             {std::pair(hoveredEntryID_, "false"), std::pair(hovered, "true")}) {
            if (const auto chip = launcherChipsShown_.find(entryID.value_or(""));
                chip != launcherChipsShown_.end())
                launchTrace_.write(chip->second.first, std::string("isHovering=") + state);
        }
        hoveredEntryID_ = hovered;
        updateHoverTargets();
        scheduleFrames();
    }
    const auto* slot = hovered ? layout_.slot(*hovered) : nullptr;
    hoveredAnchor_ = slot ? screenRect(slot->frame) : std::nullopt;
    refreshTitleTooltip();
}

void VuzeStripView::refreshTitleTooltip() {
    auto request = titleTooltipRequest();
    if (request == shownTooltip_) {
        return;
    }
    const auto previous = std::exchange(shownTooltip_, request);
    if (!callbacks_.onWindowTitleTooltipEvent) {
        return;
    }
    if (request) {
        callbacks_.onWindowTitleTooltipEvent(*request);
    } else {
        callbacks_.onWindowTitleTooltipEvent(WindowTitleTooltipExit{previous->chipID});
    }
}

platform::Point VuzeStripView::notePointer(platform::Point stripPoint) {
    const platform::Rect& root = surface_.frames->stripRootScreenRect;
    pointerOnScreen_ = {root.minX() + stripPoint.x, root.maxY() - stripPoint.y};
    return pointerOnScreen_;
}

void VuzeStripView::trackerEvent(platform::Point stripPoint, void (StripPointerTracker::*report)()) {
    const platform::Rect& root = surface_.frames->stripRootScreenRect;
    eventPointOnScreen_ = {root.minX() + stripPoint.x, root.maxY() - stripPoint.y};
    (pointerTracker_.*report)();
}

std::optional<platform::Point> VuzeStripView::stripLocalPoint(platform::Point screenPoint) const {
    const platform::Rect& root = surface_.frames->stripRootScreenRect;
    if (root == platform::Rect{}) {
        return std::nullopt;
    }
    return platform::Point{screenPoint.x - root.minX(), root.maxY() - screenPoint.y};
}

void VuzeStripView::handlePointerMove(std::optional<platform::Point> screenPoint) {
    pointerMoved(screenPoint ? stripLocalPoint(*screenPoint) : std::nullopt);
    if (auto* trace = services_.hoverTrace) {
        trace->pointer(screenPoint ? screenPoint->x : -1, hoveredEntryID_);
    }
}

void VuzeStripView::pointerMoved(std::optional<platform::Point> point) {
    const bool entered = point && !surface_.pointer->value;
    surface_.pointer->value = point;
    if (point) {
        notePointer(*point);
    }
    if (entered && callbacks_.onInteractiveResize) {
        callbacks_.onInteractiveResize({.kind = StripResizeGripEvent::Kind::pointerEnteredBar,
                                        .pointer = std::nullopt,
                                        .hitTest = [this](platform::Point screenPoint) {
                                            const platform::Rect& root = surface_.frames->stripRootScreenRect;
                                            const bool inContent =
                                                root != platform::Rect{} && root.contains(screenPoint);
                                            return std::pair(inContent, isInResizeGripZone(screenPoint));
                                        }});
    }
    if (grip_->isDragActive()) {
        grip_->mouseDragged();
    } else if (point && mouseButtonDown_ && dragPointerMoved(*point) && pressedEntryID_) {
        animation(*pressedEntryID_).gesture.cancel(); // the chip rides the carrier, not pressed
    }
    refreshHover();
    refreshGripHover();
}

void VuzeStripView::refreshGripHover() {
    const bool hovered = surface_.pointer->value && isResizeGripHoverPoint(pointerOnScreen_);
    if (hovered == gripHovered_ || grip_->isDragActive()) {
        return; // the drag reports where it ends itself
    }
    gripHovered_ = hovered;
    if (callbacks_.onInteractiveResize) {
        callbacks_.onInteractiveResize({.kind = StripResizeGripEvent::Kind::hover,
                                        .pointer = hovered ? std::optional(pointerOnScreen_) : std::nullopt,
                                        .hitTest = {}});
    }
}

std::vector<platform::Rect> VuzeStripView::allChipFrames() const {
    const StripFrameBox& box = *surface_.frames;
    std::vector<platform::Rect> frames;
    for (const auto* map : {&box.chipFrames, &box.folderChipFrames, &box.messagingChipFrames}) {
        for (const auto& [id, frame] : *map) {
            frames.push_back(frame);
        }
    }
    if (box.shelfFrame != platform::Rect{}) {
        frames.push_back(box.shelfFrame);
    }
    if (stores_.settings.showTrash() && box.trashFrame != platform::Rect{}) {
        frames.push_back(box.trashFrame);
    }
    return frames;
}

bool VuzeStripView::isInResizeGripZone(platform::Point screenPoint) const {
    const platform::Rect& root = surface_.frames->stripRootScreenRect;
    if (externalDrop_.ghost() || root == platform::Rect{}) {
        return false;
    }
    const double s = metrics_.scale;
    return stripgap::isPointInStripGap({screenPoint.x - root.minX(), root.maxY() - screenPoint.y},
                                       {0, 0, root.width(), root.height()}, allChipFrames(), 5 * s, 2.5 * s);
}

bool VuzeStripView::isResizeGripHoverPoint(platform::Point screenPoint) const {
    return !mouseButtonDown_ && isInResizeGripZone(screenPoint);
}

void VuzeStripView::pointerPressed(platform::Point point) {
    notePointer(point);
    mouseButtonDown_ = true;
    // A press in the grip zone drags the taskbar's height instead of pressing a chip.
    if (grip_->claims(StripResizeGripView::MouseEventType::leftDown, false)) {
        grip_->mouseDown();
        return;
    }
    const auto index = layout_.hitTest(point);
    if (!index || chips_[*index].kind == StripChip::Kind::divider || chips_[*index].slotHidden) {
        pressedEntryID_.reset();
        return;
    }
    const StripChip& chip = chips_[*index];
    pressedEntryID_ = chip.entryID;
    auto& motion = animation(chip.entryID);
    motion.gesture.setEnabled(!chip.isLaunching);
    motion.gesture.pointerDown();
    traceEvent(chip.entryID, "tapPressed");
    dragPressed(chip, point);
}

void VuzeStripView::pointerReleased(platform::Point point) {
    notePointer(point);
    mouseButtonDown_ = false;
    if (grip_->isDragActive()) {
        grip_->mouseUp();
        gripHovered_ = isResizeGripHoverPoint(pointerOnScreen_);
        return;
    }
    if (dragReleased()) {
        pressedEntryID_.reset();
        return;
    }
    const auto pressed = std::exchange(pressedEntryID_, std::nullopt);
    if (!pressed) {
        return;
    }
    if (const auto it = animations_.find(*pressed); it != animations_.end()) {
        it->second->gesture.pointerUp();
    }
    traceEvent(pressed, "tapReleased");
    // A click is a release over the chip it pressed.
    const auto index = layout_.hitTest(point);
    if (index && chips_[*index].entryID == *pressed) {
        tap(chips_[*index]);
    }
}

void VuzeStripView::tap(const StripChip& chip) {
    if ((chip.kind == StripChip::Kind::shelf || chip.kind == StripChip::Kind::trash) &&
        callbacks_.onZoneChipTap) {
        callbacks_.onZoneChipTap(chip);
        return;
    }
    AppRuntime& runtime = stores_.runtime;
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
    if (running && !projection_->hasWindowItem(bundleID)) {
        reopen = [&activation, bundleID] { reopenApplication(activation, bundleID); };
    }
    const auto trace = launchTrace_.forChip(bundleID);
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

void VuzeStripView::toggleFolderPopup(const std::string& entryID) {
    const auto entry = std::ranges::find(projection_->entries, entryID, &StripEntry::id);
    const auto* folder =
        entry == projection_->entries.end() ? nullptr : entry->as<StripEntry::PinnedFolder>();
    const auto frame = surface_.frames->folderChipFrames.find(entryID);
    if (!folder || frame == surface_.frames->folderChipFrames.end() || !callbacks_.onFolderPopupToggle) {
        return;
    }
    // Nothing until the panel has told where the strip is.
    if (const auto anchor = screenRect(frame->second)) {
        callbacks_.onFolderPopupToggle(folder->path, *anchor);
    }
}

void VuzeStripView::handleGesture(platform::Point screenPoint) {
    const auto point = stripLocalPoint(screenPoint);
    if (!point) {
        return;
    }
    for (const auto& [id, frame] : surface_.frames->folderChipFrames) {
        if (frame.contains(*point)) {
            toggleFolderPopup(id);
            return;
        }
    }
    const auto& chipFrames = surface_.frames->chipFrames;
    const auto hit =
        std::ranges::find_if(chipFrames, [&](const auto& item) { return item.second.contains(*point); });
    if (hit == chipFrames.end()) {
        return;
    }
    const auto entry = std::ranges::find(projection_->entries, hit->first, &StripEntry::id);
    const StripItem* item = entry == projection_->entries.end() ? nullptr : entry->windowItem();
    if (!item || !platform::isFileManager(item->bundleIdentifier) || item->isAppLevelFallback) {
        return;
    }
    // The chip pulses as its window's folder opens.
    animation(hit->first).gesture.pulse();
    if (const auto anchor = screenRect(hit->second); anchor && callbacks_.onFinderWindowPreview) {
        callbacks_.onFinderWindowPreview(*item, *anchor);
    }
}

} // namespace wrenfold
