#include "strip/StripChipDrags.h"

#include "diagnostics/HoverTrace.h"
#include "dragdrop/DragController.h"
#include "folders/PinnedFolderStore.h"
#include "model/EnvironmentSwitch.h"
#include "platform/Clock.h"
#include "stores/AppSettingsStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/RunningApplicationStore.h"
#include "stores/StripOrderStore.h"
#include "strip/StripDragBridge.h"
#include "strip/StripExternalDrop.h"
#include "strip/StripPointerInput.h"
#include "strip/StripProjectionFeed.h"
#include "strip/StripSurface.h"

#include <QObject>

#include <algorithm>
#include <cmath>

namespace wrenfold {

namespace {
// How far a pressed chip moves before it is dragged rather than clicked.
constexpr double kDragThreshold = 4;
} // namespace

StripChipDrags::StripChipDrags(Services services) : services_(std::move(services)) {
    connectDrag();
}

void StripChipDrags::projectionRendered() {
    const StripProjection& projection = services_.feed.projection();
    if (syncedMessagingIDs_ != projection.messagingIDs) {
        syncedMessagingIDs_ = projection.messagingIDs;
        syncCarriedMessagingSnapshot();
        revertMessagingConversionIfGone(); // may render the strip again
    }
}

void StripChipDrags::connectDrag() {
    if (!services_.drag)
        return;
    DragController& drag = *services_.drag;
    lastDragState_ = stripdrag::dragState(drag);
    QObject* context = &services_.context;
    QObject::connect(&drag, &DragController::changed, context, [this] {
        const auto gate = services_.drag->hoverGate();
        if (services_.pointer.setHoverGate(gate.suppressed, stripdrag::hoverExemptEntryID(gate))) {
            services_.pointer.refreshHover();
        }
        const auto state = stripdrag::dragState(*services_.drag);
        services_.surface.frames->renderedCollapsed = state.stripSlotCollapsed;
        if (state == lastDragState_)
            return;
        lastDragState_ = state;
        services_.render();
        reportLandingAnchor();
    });
    QObject::connect(&drag, &DragController::pointerMoved, context,
                     [this](platform::Point p) { followDragPointer(p); });
    // The chips moved: a landing on this strip follows its slot.
    QObject::connect(&services_.stores.order, &StripOrderStore::liveOrderChanged, context,
                     [this] { reportLandingAnchor(); });
    QObject::connect(&drag, &DragController::carrierClicked, context,
                     [this](const DragPayload& payload) { performCarrierClick(payload); });
}

// A click on the flying image acts like a click on the chip it stands for: a window chip toggles its
// window, a messaging or kept application's chip brings its application forward or launches it.
void StripChipDrags::performCarrierClick(const DragPayload& payload) {
    const DragController& drag = *services_.drag;
    if (drag.activeStripSurfaceID() && *drag.activeStripSurfaceID() != services_.surface.stripSurfaceID)
        return;
    std::optional<std::string> key;
    switch (payload.source) {
    case DragSource::strip:
        key = payload.id;
        break;
    case DragSource::drawer:
        key = drag.convertedChipID();
        break;
    case DragSource::messaging:
        key = "msg-app-" + payload.bundleID;
        break;
    case DragSource::folder:
        break;
    }
    if (!key)
        return;
    const std::vector<StripChip>& chips = services_.feed.chips();
    const auto chip = std::ranges::find(chips, *key, &StripChip::entryID);
    if (chip != chips.end() && (chip->window || chip->kind == StripChip::Kind::launcher))
        services_.pointer.tap(*chip);
}

// The chip's image for the drag carrier, traced with the time it took.
std::optional<CarrierSnapshot> StripChipDrags::chipSnapshot(const std::string& entryID) const {
    const double began = services_.clock.uptime();
    auto snapshot = services_.renderChipSnapshot(entryID);
    if (services_.hoverTrace)
        services_.hoverTrace->snapshot((services_.clock.uptime() - began) * 1000,
                                       snapshot ? snapshot->size.width : 0,
                                       snapshot ? snapshot->size.height : 0, snapshot.has_value());
    return snapshot;
}

std::optional<std::pair<DragPayload, platform::Rect>> StripChipDrags::chipDrag(const StripChip& chip) const {
    const auto entry = std::ranges::find(services_.feed.projection().entries, chip.entryID, &StripEntry::id);
    if (entry == services_.feed.projection().entries.end())
        return std::nullopt;
    const auto frameIn = [](const StripFrameBox::Frames& frames,
                            const std::string& key) -> std::optional<platform::Rect> {
        const auto found = frames.find(key);
        return found != frames.end() ? std::optional(found->second) : std::nullopt;
    };
    const StripFrameBox& box = *services_.surface.frames;
    DragPayload payload;
    std::optional<platform::Rect> frame;
    if (const auto* app = entry->as<StripEntry::MessagingApp>()) {
        payload = {.source = DragSource::messaging,
                   .id = app->bundleID,
                   .bundleID = app->bundleID,
                   .item = std::nullopt,
                   .visualKind = DragVisualKind::messagingIcon,
                   .canExternalDrop = true};
        frame = frameIn(box.messagingChipFrames, app->bundleID);
    } else if (const auto* folder = entry->as<StripEntry::PinnedFolder>()) {
        payload = {.source = DragSource::folder,
                   .id = folder->path,
                   .bundleID = {},
                   .item = std::nullopt,
                   .visualKind = DragVisualKind::folderChip,
                   .canExternalDrop = false};
        frame = frameIn(box.folderChipFrames, chip.entryID);
    } else if (const StripItem* item = entry->windowItem()) {
        const std::string bundleID = item->bundleIdentifier.value_or("");
        payload = {.source = DragSource::strip,
                   .id = chip.entryID,
                   .bundleID = bundleID,
                   .item = *item,
                   .visualKind = DragVisualKind::stripChip,
                   .canExternalDrop = !bundleID.empty()};
        frame = frameIn(box.chipFrames, chip.entryID);
    } else if (entry->is<StripEntry::KeptApp>()) {
        payload = {.source = DragSource::strip,
                   .id = chip.entryID,
                   .bundleID = chip.bundleID,
                   .item = std::nullopt,
                   .visualKind = DragVisualKind::keptAppIcon,
                   .canExternalDrop = true};
        frame = frameIn(box.chipFrames, chip.entryID);
    }
    if (!frame)
        return std::nullopt;
    return std::pair(std::move(payload), *frame);
}

void StripChipDrags::pressed(const StripChip& chip, platform::Point stripPoint) {
    if (!services_.drag)
        return;
    const auto dragged = chipDrag(chip);
    if (!dragged)
        return;
    dragPressOrigin_ = stripPoint;
    if (const auto onScreen = stripScreenRect(*services_.surface.frames, dragged->second))
        services_.drag->prepareCandidate(
            dragged->first.id, [this, id = chip.entryID] { return chipSnapshot(id); }, *onScreen);
}

bool StripChipDrags::pointerMoved(platform::Point stripPoint) {
    DragController* drag = services_.drag;
    if (!drag)
        return false;
    if (drag->draggingPayload()) {
        drag->handlePointerMove(services_.pointer.pointerOnScreen());
        return false;
    }
    const auto& pressedEntryID = services_.pointer.pressedEntryID();
    if (!dragPressOrigin_ || !pressedEntryID ||
        std::hypot(stripPoint.x - dragPressOrigin_->x, stripPoint.y - dragPressOrigin_->y) < kDragThreshold)
        return false;
    const std::string id = *pressedEntryID;
    const std::vector<StripChip>& chips = services_.feed.chips();
    const auto chip = std::ranges::find_if(chips, [&](const StripChip& c) { return c.entryID == id; });
    const auto dragged = chip != chips.end() ? chipDrag(*chip) : std::nullopt;
    const auto onScreen =
        dragged ? stripScreenRect(*services_.surface.frames, dragged->second) : std::nullopt;
    if (!onScreen)
        return false;
    const DragPayload& payload = dragged->first;
    const auto snapshot = [this, id] { return chipSnapshot(id); };
    // A folder's open pop-up closes first, and the carried image is taken again without it.
    if (payload.source == DragSource::folder && services_.onFolderDragWillBegin &&
        services_.onFolderDragWillBegin(payload.id))
        drag->prepareCandidate(payload.id, snapshot, *onScreen);
    dragPressOrigin_.reset();
    const bool hoveredQuietly = services_.pointer.hoveredEntryID() == id &&
                                services_.stores.settings.hoverStyle() == HoverStyle::quiet;
    const auto start = stripdrag::dragStartScale(
        dragged->second, services_.feed.metrics().scale, hoveredQuietly,
        wrenfold::isEnabled(EnvironmentSwitch::chipPressDown, services_.environment), payload.source);
    drag->beginDrag(payload, services_.surface.stripSurfaceID, snapshot, services_.pointer.pointerOnScreen(),
                    {onScreen->midX() - services_.pointer.pointerOnScreen().x,
                     services_.pointer.pointerOnScreen().y - onScreen->midY()},
                    *onScreen, start.factor, start.shift);
    drag->handlePointerMove(services_.pointer.pointerOnScreen());
    pressBecameDrag_ = drag->draggingPayload().has_value();
    return pressBecameDrag_;
}

bool StripChipDrags::released() {
    dragPressOrigin_.reset();
    DragController* drag = services_.drag;
    if (!drag)
        return false;
    const bool wasDrag = std::exchange(pressBecameDrag_, false);
    if (drag->draggingPayload()) {
        drag->endDrag();
        return true;
    }
    const auto& pressedEntryID = services_.pointer.pressedEntryID();
    if (!wasDrag && pressedEntryID) {
        const std::vector<StripChip>& chips = services_.feed.chips();
        const auto chip =
            std::ranges::find_if(chips, [&](const StripChip& c) { return c.entryID == *pressedEntryID; });
        if (const auto dragged = chip != chips.end() ? chipDrag(*chip) : std::nullopt)
            drag->discardCandidate(dragged->first.id);
    }
    return wasDrag;
}

// A chip dragged from this strip gives up its slot once the pointer is well away from the strip and takes
// it back when the pointer returns.
void StripChipDrags::trackDragStripZone() {
    DragController& drag = *services_.drag;
    const auto& payload = drag.draggingPayload();
    const platform::Rect& root = services_.surface.frames->stripRootScreenRect;
    if (!payload || payload->source == DragSource::drawer || drag.conversion() || root == platform::Rect() ||
        drag.isStripChipOverDropZone())
        return;
    switch (stripdrag::draggedChipSlotZone(root, drag.globalLocation(),
                                           services_.stores.settings.vuzePanelHeight().points)) {
    case stripdrag::SlotZone::inside:
        drag.expandStripSlot(services_.surface.stripSurfaceID);
        break;
    case stripdrag::SlotZone::outside:
        drag.collapseStripSlot(services_.surface.stripSurfaceID);
        break;
    case stripdrag::SlotZone::band:
        break;
    }
}

void StripChipDrags::followDragPointer(platform::Point screenPoint) {
    DragController& drag = *services_.drag;
    const platform::Rect& root = services_.surface.frames->stripRootScreenRect;
    if (drag.draggingPayload() && root != platform::Rect() && root.insetBy(-8, -8).contains(screenPoint))
        drag.claimStripSurface(services_.surface.stripSurfaceID, services_.surface.displayUUID);
    trackDragStripZone();
    const auto owns = [&] {
        return !drag.activeStripSurfaceID() ||
               *drag.activeStripSurfaceID() == services_.surface.stripSurfaceID;
    };
    if (!owns())
        return;
    updateDrawerToMessaging(screenPoint);
    updateDrawerToStrip(screenPoint);
    updateConvertedSlot(screenPoint);
    const auto& payload = drag.draggingPayload();
    const auto point = stripdrag::stripPoint(*services_.surface.frames, screenPoint);
    if (payload && payload->source == DragSource::strip && !drag.isOverDropZone() && point) {
        if (auto order =
                stripdrag::reorderedLiveOrder(services_.stores.order.liveOrder(), services_.feed.projection(),
                                              payload->id, services_.surface.frames->chipFrames, *point)) {
            services_.stores.order.setLiveOrder(*order);
            services_.stores.order.liveOrderDidChange(*order);
            services_.stores.order.persistLiveOrder();
        }
    }
    if (point) {
        reorderDraggedMessagingChip(*point);
        reorderDraggedFolderChip(*point);
    }
    syncCarriedMessagingSnapshot();
    updateFolderDragZone();
    if (owns())
        reportLandingAnchor();
}

void StripChipDrags::reorderDraggedMessagingChip(platform::Point stripPoint) {
    const DragController& drag = *services_.drag;
    const auto& payload = drag.draggingPayload();
    if (!payload || payload->source != DragSource::messaging || drag.isOverDropZone())
        return;
    if (const auto target =
            stripdrag::messagingReorderTarget(services_.feed.projection().messagingIDs, payload->bundleID,
                                              services_.surface.frames->messagingChipFrames, stripPoint))
        services_.stores.messaging.move(payload->bundleID, target->first, target->second);
}

void StripChipDrags::reorderDraggedFolderChip(platform::Point stripPoint) {
    const auto& payload = services_.drag->draggingPayload();
    if (!payload || payload->source != DragSource::folder || !services_.pinnedFolders)
        return;
    if (const auto target = stripdrag::folderReorderTarget(
            payload->id, services_.surface.frames->folderChipFrames, stripPoint))
        services_.pinnedFolders->move(payload->id, target->first, target->second);
}

void StripChipDrags::updateFolderDragZone() {
    DragController& drag = *services_.drag;
    const auto& payload = drag.draggingPayload();
    const platform::Rect& root = services_.surface.frames->stripRootScreenRect;
    const bool ownsDrag =
        !drag.activeStripSurfaceID() || *drag.activeStripSurfaceID() == services_.surface.stripSurfaceID;
    const auto edge =
        stripdrag::folderZoneMinX(*services_.surface.frames, ownsDrag && drag.stripSlotCollapsed(),
                                  services_.stores.settings.showTrash());
    if (!payload || payload->source != DragSource::folder || root == platform::Rect() || !edge) {
        drag.setFolderDragZone(std::nullopt);
        drag.setFolderDropGeometry(std::nullopt);
        return;
    }
    const FolderChipDropGeometry geometry{root, *edge};
    drag.setFolderDropGeometry(geometry);
    drag.setFolderDragZone(folderChipDropZone(geometry, drag.globalLocation()));
}

void StripChipDrags::reportLandingAnchor() {
    DragController* drag = services_.drag;
    if (!drag ||
        (drag->activeStripSurfaceID() && *drag->activeStripSurfaceID() != services_.surface.stripSurfaceID))
        return;
    if (!drag->inFlightPayload())
        return;
    drag->setLandingAnchor(DragController::LandingAnchorOwner::strip,
                           stripdrag::slotAnchorScreenRect(*drag, *services_.surface.frames));
}

void StripChipDrags::updateDrawerToMessaging(platform::Point screenPoint) {
    DragController& drag = *services_.drag;
    const auto point = stripdrag::stripPoint(*services_.surface.frames, screenPoint);
    const auto zone =
        stripdrag::messagingZoneRect(services_.feed.projection().messagingIDs, *services_.surface.frames);
    const auto& conversion = drag.conversion();
    // Once converted the icon may stray 24 pt from the zone before it is a drawer icon again; 8 pt to enter.
    if (conversion && std::holds_alternative<DragController::DrawerToMessaging>(*conversion)) {
        if (!point || !zone || !zone->insetBy(-24, -24).contains(*point) || drag.isOverDropZone())
            drag.revertDrawerToMessaging();
        return;
    }
    const auto& payload = drag.draggingPayload();
    if (!payload || payload->source != DragSource::drawer || !payload->canExternalDrop)
        return;
    const std::string bundleID = payload->bundleID;
    const auto& messaging = services_.stores.messaging.bundleIDs();
    const bool member = std::ranges::find(messaging, bundleID) != messaging.end();
    const auto running = services_.stores.running.runningBundleIDs();
    const auto trace = [&](std::string_view stop, std::string_view mode, bool withPoint, bool withZone) {
        if (!services_.hoverTrace)
            return;
        const bool fallback =
            std::ranges::none_of(services_.feed.projection().messagingIDs, [&](const std::string& id) {
                return services_.surface.frames->messagingChipFrames.contains(id);
            });
        services_.hoverTrace->d2m(bundleID, withPoint ? point : std::nullopt, withZone ? zone : std::nullopt,
                                  fallback, mode,
                                  services_.feed.projection().snapshotBundleIDs->contains(bundleID),
                                  running.contains(bundleID), stop == "ok", stop == "ok", stop);
    };
    if (conversion) {
        if (member)
            trace("convertedToStrip", "-", false, false);
        return;
    }
    const auto mode = stripdrag::drawerDragOutMode(
        bundleID, services_.feed.projection(), services_.stores.messaging, services_.stores.kept, running);
    const auto name = stripdrag::modeName(mode);
    if (mode != stripdrag::DrawerDragOutMode::releaseToMessaging) {
        if (member)
            trace("mode", name, false, false);
        return;
    }
    if (!point) {
        trace("noStripRect", name, false, false);
        return;
    }
    if (!zone) {
        trace("noZone", name, true, false);
        return;
    }
    if (!zone->insetBy(-8, -8).contains(*point)) {
        trace("outsideZone", name, true, true);
        return;
    }
    trace("ok", name, true, true);
    drag.claimStripSurface(services_.surface.stripSurfaceID, services_.surface.displayUUID);
    drag.convertDrawerDragToMessaging();
}

void StripChipDrags::syncCarriedMessagingSnapshot() {
    DragController* drag = services_.drag;
    if (!drag)
        return;
    const auto& conversion = drag->conversion();
    const auto& payload = drag->draggingPayload();
    std::optional<std::string> carried;
    if (conversion && std::holds_alternative<DragController::DrawerToMessaging>(*conversion) && payload &&
        payload->source == DragSource::messaging) {
        const std::string id = "msg-app-" + payload->bundleID;
        if (std::ranges::find(services_.feed.projection().entries, id, &StripEntry::id) !=
            services_.feed.projection().entries.end())
            carried = id;
    }
    if (carried == carriedMessagingChipID_)
        return;
    carriedMessagingChipID_ = carried;
    drag->replaceCarrierSnapshot(carried ? chipSnapshot(*carried) : std::nullopt);
}

void StripChipDrags::revertMessagingConversionIfGone() {
    DragController* drag = services_.drag;
    const auto& payload = drag ? drag->draggingPayload() : std::nullopt;
    if (payload && payload->source == DragSource::messaging &&
        std::ranges::find(services_.feed.projection().messagingIDs, payload->bundleID) ==
            services_.feed.projection().messagingIDs.end())
        drag->revertConversion();
}

void StripChipDrags::updateDrawerToStrip(platform::Point screenPoint) {
    DragController& drag = *services_.drag;
    const auto& payload = drag.draggingPayload();
    const platform::Rect& root = services_.surface.frames->stripRootScreenRect;
    if (!payload || payload->source != DragSource::drawer || !payload->canExternalDrop ||
        root == platform::Rect())
        return;
    const double height = services_.stores.settings.vuzePanelHeight().points;
    const bool converted = drag.drawerToStripBundleID().has_value();
    const bool enters = stripdrag::drawerDragEnters(root, screenPoint, height);
    const bool leaves = stripdrag::drawerDragLeaves(root, screenPoint, height);
    const auto mode = stripdrag::drawerDragOutMode(payload->bundleID, services_.feed.projection(),
                                                   services_.stores.messaging, services_.stores.kept,
                                                   services_.stores.running.runningBundleIDs());
    if (services_.hoverTrace)
        services_.hoverTrace->d2s(screenPoint, root, enters, leaves, stripdrag::modeName(mode), converted);
    if (!converted && enters) {
        if (mode != stripdrag::DrawerDragOutMode::unstash &&
            mode != stripdrag::DrawerDragOutMode::keepPlacement)
            return;
        std::optional<std::string> target;
        bool after = false;
        if (const auto point = stripdrag::stripPoint(*services_.surface.frames, screenPoint))
            std::tie(target, after) = nearestFrameByMidX(services_.surface.frames->chipFrames, point->x);
        const std::string bundleID = payload->bundleID;
        drag.claimStripSurface(services_.surface.stripSurfaceID, services_.surface.displayUUID);
        services_.stores.order.setExternalBlock(
            StripOrderStore::ExternalBlock{bundleID, target, target && after, {}});
        drag.convertDrawerDragToStrip();
        if (services_.hoverTrace)
            services_.hoverTrace->d2sStage(bundleID, target, target && after);
    } else if (converted && leaves) {
        services_.stores.order.clearExternalBlock();
        drag.revertDrawerToStrip();
    }
}

void StripChipDrags::updateConvertedSlot(platform::Point screenPoint) {
    DragController& drag = *services_.drag;
    const auto bundleID = drag.drawerToStripBundleID();
    if (!bundleID || !drag.draggingPayload() || drag.draggingPayload()->source != DragSource::drawer)
        return;
    auto ids = services_.feed.projection().windowChipIDs(*bundleID);
    if (ids.empty())
        ids = {"app-" + *bundleID};
    const auto chipIDs = services_.feed.projection().chipIDs(*bundleID);
    const auto chipID = chipIDs.empty() ? std::nullopt : std::optional(chipIDs.front());
    const std::vector<std::string>& live = services_.feed.projection().liveOrderIDs;
    const bool materialized =
        std::ranges::all_of(ids, [&](const auto& id) { return std::ranges::find(live, id) != live.end(); });
    const auto previousChipID = drag.convertedChipID();
    drag.setConvertedRepresentative(
        materialized ? services_.feed.projection().liveNaturalItem(ids.front()) : std::nullopt, chipID);
    // The carrier looks like the chip that now stands for the application (its first image without one).
    if (chipID != previousChipID)
        drag.replaceCarrierSnapshot(chipID ? chipSnapshot(*chipID) : std::nullopt);
    const auto point = stripdrag::stripPoint(*services_.surface.frames, screenPoint);
    const auto trace = [this](const std::optional<std::string>& target, bool after, std::string_view why) {
        if (services_.hoverTrace)
            services_.hoverTrace->blockReorder(target, after, why);
    };
    if (!materialized || !point) {
        trace(std::nullopt, false, materialized ? "noStripRect" : "notMaterialized");
        return;
    }
    auto others = services_.surface.frames->chipFrames;
    for (const auto& id : ids)
        others.erase(id);
    const auto [target, after] = nearestFrameByMidX(others, point->x);
    if (!target) {
        trace(std::nullopt, false, "liveZoneEmpty");
        return;
    }
    trace(target, after, "ok");
    services_.stores.order.moveChips(ids, target, after);
}

} // namespace wrenfold
