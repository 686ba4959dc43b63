#include "strip/VuzeStripView.h"

#include "diagnostics/HoverTrace.h"
#include "dragdrop/DragController.h"
#include "folders/PinnedFolderStore.h"
#include "model/EnvironmentSwitch.h"
#include "stores/AppSettingsStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/RunningApplicationStore.h"
#include "stores/StripOrderStore.h"
#include "strip/StripDragBridge.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace wrenfold {

namespace {
// How far a pressed chip moves before it is dragged rather than clicked.
constexpr double kDragThreshold = 4;
} // namespace

void VuzeStripView::connectDrag() {
    if (!services_.drag)
        return;
    DragController& drag = *services_.drag;
    lastDragState_ = stripdrag::dragState(drag);
    connect(&drag, &DragController::changed, this, [this] {
        const auto gate = services_.drag->hoverGate();
        auto exempt = stripdrag::hoverExemptEntryID(gate);
        if (gate.suppressed != hoverSuppressed_ || exempt != hoverExemptEntryID_) {
            hoverSuppressed_ = gate.suppressed;
            hoverExemptEntryID_ = std::move(exempt);
            refreshHover();
        }
        const auto state = stripdrag::dragState(*services_.drag);
        surface_.frames->renderedCollapsed = state.stripSlotCollapsed;
        if (state == lastDragState_)
            return;
        lastDragState_ = state;
        rebuild();
        reportLandingAnchor();
    });
    connect(&drag, &DragController::pointerMoved, this, [this](platform::Point p) { followDragPointer(p); });
    // The chips moved: a landing on this strip follows its slot.
    connect(&stores_.order, &StripOrderStore::liveOrderChanged, this, [this] { reportLandingAnchor(); });
    connect(&drag, &DragController::carrierClicked, this,
            [this](const DragPayload& payload) { performCarrierClick(payload); });
}

// A click on the flying image acts like a click on the chip it stands for: a window chip toggles its
// window, a messaging or kept application's chip brings its application forward or launches it.
void VuzeStripView::performCarrierClick(const DragPayload& payload) {
    const DragController& drag = *services_.drag;
    if (drag.activeStripSurfaceID() && *drag.activeStripSurfaceID() != surface_.stripSurfaceID)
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
    const auto chip = std::ranges::find(chips_, *key, &StripChip::entryID);
    if (chip != chips_.end() && (chip->window || chip->kind == StripChip::Kind::launcher))
        tap(*chip);
}

// The chip's image for the drag carrier, traced with the time it took.
std::optional<CarrierSnapshot> VuzeStripView::chipSnapshot(const std::string& entryID) const {
    const double began = services_.clock.uptime();
    auto snapshot = renderChipSnapshot(entryID);
    if (services_.hoverTrace)
        services_.hoverTrace->snapshot((services_.clock.uptime() - began) * 1000,
                                       snapshot ? snapshot->size.width : 0,
                                       snapshot ? snapshot->size.height : 0, snapshot.has_value());
    return snapshot;
}

// The chip alone, drawn as the strip draws it at rest, at the pixel density of the strip's display, with
// 6 pt around it for what reaches past its slot.
std::optional<CarrierSnapshot> VuzeStripView::renderChipSnapshot(const std::string& entryID) const {
    constexpr double kMargin = 6;
    const double scale = std::max(1.0, devicePixelRatioF());
    const auto slot = std::ranges::find(layout_.slots, entryID, &StripRowLayout::Slot::id);
    const auto chip = std::ranges::find(chips_, entryID, &StripChip::entryID);
    if (slot == layout_.slots.end() || chip == chips_.end() || slot->frame.isEmpty())
        return std::nullopt;
    const platform::Size content = slot->frame.size;
    QImage image(static_cast<int>(std::lround((content.width + 2 * kMargin) * scale)),
                 static_cast<int>(std::lround((content.height + 2 * kMargin) * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const ChipPaintStyle style = chipPaintStyle();
    paintStripChip(painter, QRectF(kMargin, kMargin, content.width, content.height), *chip,
                   {.layout = layout_,
                    .chips = chips_,
                    .metrics = metrics_,
                    .style = style,
                    .motion = {},
                    .usesLiquidGlass = surface_.usesLiquidGlass,
                    .departing = {},
                    .paintFolderChip = services_.paintFolderChip,
                    .paintZoneChip = services_.paintZoneChip,
                    .zoneLook = {},
                    .colorScheme = surface_.colorScheme,
                    .slideReach = std::nullopt},
                   ChipMotion{});
    painter.end();
    const platform::Size size{image.width() / scale, image.height() / scale};
    return CarrierSnapshot{std::move(image), scale, size, content};
}

std::optional<std::pair<DragPayload, platform::Rect>> VuzeStripView::chipDrag(const StripChip& chip) const {
    const auto entry = std::ranges::find(projection_->entries, chip.entryID, &StripEntry::id);
    if (entry == projection_->entries.end())
        return std::nullopt;
    const auto frameIn = [](const StripFrameBox::Frames& frames,
                            const std::string& key) -> std::optional<platform::Rect> {
        const auto found = frames.find(key);
        return found != frames.end() ? std::optional(found->second) : std::nullopt;
    };
    const StripFrameBox& box = *surface_.frames;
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

void VuzeStripView::dragPressed(const StripChip& chip, platform::Point stripPoint) {
    if (!services_.drag)
        return;
    const auto dragged = chipDrag(chip);
    if (!dragged)
        return;
    dragPressOrigin_ = stripPoint;
    if (const auto onScreen = screenRect(dragged->second))
        services_.drag->prepareCandidate(
            dragged->first.id, [this, id = chip.entryID] { return chipSnapshot(id); }, *onScreen);
}

bool VuzeStripView::dragPointerMoved(platform::Point stripPoint) {
    DragController* drag = services_.drag;
    if (!drag)
        return false;
    if (drag->draggingPayload()) {
        drag->handlePointerMove(pointerOnScreen_);
        return false;
    }
    if (!dragPressOrigin_ || !pressedEntryID_ ||
        std::hypot(stripPoint.x - dragPressOrigin_->x, stripPoint.y - dragPressOrigin_->y) < kDragThreshold)
        return false;
    const std::string id = *pressedEntryID_;
    const auto chip = std::ranges::find_if(chips_, [&](const StripChip& c) { return c.entryID == id; });
    const auto dragged = chip != chips_.end() ? chipDrag(*chip) : std::nullopt;
    const auto onScreen = dragged ? screenRect(dragged->second) : std::nullopt;
    if (!onScreen)
        return false;
    const DragPayload& payload = dragged->first;
    const auto snapshot = [this, id] { return chipSnapshot(id); };
    // A folder's open pop-up closes first, and the carried image is taken again without it.
    if (payload.source == DragSource::folder && callbacks_.onFolderDragWillBegin &&
        callbacks_.onFolderDragWillBegin(payload.id))
        drag->prepareCandidate(payload.id, snapshot, *onScreen);
    dragPressOrigin_.reset();
    const bool hoveredQuietly = hoveredEntryID_ == id && stores_.settings.hoverStyle() == HoverStyle::quiet;
    const auto start = stripdrag::dragStartScale(
        dragged->second, metrics_.scale, hoveredQuietly,
        wrenfold::isEnabled(EnvironmentSwitch::chipPressDown, services_.environment), payload.source);
    drag->beginDrag(payload, surface_.stripSurfaceID, snapshot, pointerOnScreen_,
                    {onScreen->midX() - pointerOnScreen_.x, pointerOnScreen_.y - onScreen->midY()}, *onScreen,
                    start.factor, start.shift);
    drag->handlePointerMove(pointerOnScreen_);
    pressBecameDrag_ = drag->draggingPayload().has_value();
    return pressBecameDrag_;
}

bool VuzeStripView::dragReleased() {
    dragPressOrigin_.reset();
    DragController* drag = services_.drag;
    if (!drag)
        return false;
    const bool wasDrag = std::exchange(pressBecameDrag_, false);
    if (drag->draggingPayload()) {
        drag->endDrag();
        return true;
    }
    if (!wasDrag && pressedEntryID_) {
        const auto chip =
            std::ranges::find_if(chips_, [&](const StripChip& c) { return c.entryID == *pressedEntryID_; });
        if (const auto dragged = chip != chips_.end() ? chipDrag(*chip) : std::nullopt)
            drag->discardCandidate(dragged->first.id);
    }
    return wasDrag;
}

// A chip dragged from this strip gives up its slot once the pointer is well away from the strip and takes
// it back when the pointer returns.
void VuzeStripView::trackDragStripZone() {
    DragController& drag = *services_.drag;
    const auto& payload = drag.draggingPayload();
    const platform::Rect& root = surface_.frames->stripRootScreenRect;
    if (!payload || payload->source == DragSource::drawer || drag.conversion() || root == platform::Rect() ||
        drag.isStripChipOverDropZone())
        return;
    switch (stripdrag::draggedChipSlotZone(root, drag.globalLocation(),
                                           stores_.settings.vuzePanelHeight().points)) {
    case stripdrag::SlotZone::inside:
        drag.expandStripSlot(surface_.stripSurfaceID);
        break;
    case stripdrag::SlotZone::outside:
        drag.collapseStripSlot(surface_.stripSurfaceID);
        break;
    case stripdrag::SlotZone::band:
        break;
    }
}

void VuzeStripView::followDragPointer(platform::Point screenPoint) {
    DragController& drag = *services_.drag;
    const platform::Rect& root = surface_.frames->stripRootScreenRect;
    if (drag.draggingPayload() && root != platform::Rect() && root.insetBy(-8, -8).contains(screenPoint))
        drag.claimStripSurface(surface_.stripSurfaceID, surface_.displayUUID);
    trackDragStripZone();
    const auto owns = [&] {
        return !drag.activeStripSurfaceID() || *drag.activeStripSurfaceID() == surface_.stripSurfaceID;
    };
    if (!owns())
        return;
    updateDrawerToMessaging(screenPoint);
    updateDrawerToStrip(screenPoint);
    updateConvertedSlot(screenPoint);
    const auto& payload = drag.draggingPayload();
    const auto point = stripdrag::stripPoint(*surface_.frames, screenPoint);
    if (payload && payload->source == DragSource::strip && !drag.isOverDropZone() && point) {
        if (auto order = stripdrag::reorderedLiveOrder(stores_.order.liveOrder(), *projection_, payload->id,
                                                       surface_.frames->chipFrames, *point)) {
            stores_.order.setLiveOrder(*order);
            stores_.order.liveOrderDidChange(*order);
            stores_.order.persistLiveOrder();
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

void VuzeStripView::reorderDraggedMessagingChip(platform::Point stripPoint) {
    const DragController& drag = *services_.drag;
    const auto& payload = drag.draggingPayload();
    if (!payload || payload->source != DragSource::messaging || drag.isOverDropZone())
        return;
    if (const auto target = stripdrag::messagingReorderTarget(
            projection_->messagingIDs, payload->bundleID, surface_.frames->messagingChipFrames, stripPoint))
        stores_.messaging.move(payload->bundleID, target->first, target->second);
}

void VuzeStripView::reorderDraggedFolderChip(platform::Point stripPoint) {
    const auto& payload = services_.drag->draggingPayload();
    if (!payload || payload->source != DragSource::folder || !services_.pinnedFolders)
        return;
    if (const auto target =
            stripdrag::folderReorderTarget(payload->id, surface_.frames->folderChipFrames, stripPoint))
        services_.pinnedFolders->move(payload->id, target->first, target->second);
}

void VuzeStripView::updateFolderDragZone() {
    DragController& drag = *services_.drag;
    const auto& payload = drag.draggingPayload();
    const platform::Rect& root = surface_.frames->stripRootScreenRect;
    const bool ownsDrag =
        !drag.activeStripSurfaceID() || *drag.activeStripSurfaceID() == surface_.stripSurfaceID;
    const auto edge = stripdrag::folderZoneMinX(*surface_.frames, ownsDrag && drag.stripSlotCollapsed(),
                                                stores_.settings.showTrash());
    if (!payload || payload->source != DragSource::folder || root == platform::Rect() || !edge) {
        drag.setFolderDragZone(std::nullopt);
        drag.setFolderDropGeometry(std::nullopt);
        return;
    }
    const FolderChipDropGeometry geometry{root, *edge};
    drag.setFolderDropGeometry(geometry);
    drag.setFolderDragZone(folderChipDropZone(geometry, drag.globalLocation()));
}

void VuzeStripView::reportLandingAnchor() {
    DragController* drag = services_.drag;
    if (!drag || (drag->activeStripSurfaceID() && *drag->activeStripSurfaceID() != surface_.stripSurfaceID))
        return;
    if (!drag->inFlightPayload())
        return;
    drag->setLandingAnchor(DragController::LandingAnchorOwner::strip,
                           stripdrag::slotAnchorScreenRect(*drag, *surface_.frames));
}

void VuzeStripView::updateDrawerToMessaging(platform::Point screenPoint) {
    DragController& drag = *services_.drag;
    const auto point = stripdrag::stripPoint(*surface_.frames, screenPoint);
    const auto zone = stripdrag::messagingZoneRect(projection_->messagingIDs, *surface_.frames);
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
    const auto& messaging = stores_.messaging.bundleIDs();
    const bool member = std::ranges::find(messaging, bundleID) != messaging.end();
    const auto running = stores_.running.runningBundleIDs();
    const auto trace = [&](std::string_view stop, std::string_view mode, bool withPoint, bool withZone) {
        if (!services_.hoverTrace)
            return;
        const bool fallback = std::ranges::none_of(projection_->messagingIDs, [&](const std::string& id) {
            return surface_.frames->messagingChipFrames.contains(id);
        });
        services_.hoverTrace->d2m(bundleID, withPoint ? point : std::nullopt, withZone ? zone : std::nullopt,
                                  fallback, mode, projection_->snapshotBundleIDs.contains(bundleID),
                                  running.contains(bundleID), stop == "ok", stop == "ok", stop);
    };
    if (conversion) {
        if (member)
            trace("convertedToStrip", "-", false, false);
        return;
    }
    const auto mode =
        stripdrag::drawerDragOutMode(bundleID, *projection_, stores_.messaging, stores_.kept, running);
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
    drag.claimStripSurface(surface_.stripSurfaceID, surface_.displayUUID);
    drag.convertDrawerDragToMessaging();
}

void VuzeStripView::syncCarriedMessagingSnapshot() {
    DragController* drag = services_.drag;
    if (!drag)
        return;
    const auto& conversion = drag->conversion();
    const auto& payload = drag->draggingPayload();
    std::optional<std::string> carried;
    if (conversion && std::holds_alternative<DragController::DrawerToMessaging>(*conversion) && payload &&
        payload->source == DragSource::messaging) {
        const std::string id = "msg-app-" + payload->bundleID;
        if (std::ranges::find(projection_->entries, id, &StripEntry::id) != projection_->entries.end())
            carried = id;
    }
    if (carried == carriedMessagingChipID_)
        return;
    carriedMessagingChipID_ = carried;
    drag->replaceCarrierSnapshot(carried ? chipSnapshot(*carried) : std::nullopt);
}

void VuzeStripView::revertMessagingConversionIfGone() {
    DragController* drag = services_.drag;
    const auto& payload = drag ? drag->draggingPayload() : std::nullopt;
    if (payload && payload->source == DragSource::messaging &&
        std::ranges::find(projection_->messagingIDs, payload->bundleID) == projection_->messagingIDs.end())
        drag->revertConversion();
}

void VuzeStripView::updateDrawerToStrip(platform::Point screenPoint) {
    DragController& drag = *services_.drag;
    const auto& payload = drag.draggingPayload();
    const platform::Rect& root = surface_.frames->stripRootScreenRect;
    if (!payload || payload->source != DragSource::drawer || !payload->canExternalDrop ||
        root == platform::Rect())
        return;
    const double height = stores_.settings.vuzePanelHeight().points;
    const bool converted = drag.drawerToStripBundleID().has_value();
    const bool enters = stripdrag::drawerDragEnters(root, screenPoint, height);
    const bool leaves = stripdrag::drawerDragLeaves(root, screenPoint, height);
    const auto mode = stripdrag::drawerDragOutMode(payload->bundleID, *projection_, stores_.messaging,
                                                   stores_.kept, stores_.running.runningBundleIDs());
    if (services_.hoverTrace)
        services_.hoverTrace->d2s(screenPoint, root, enters, leaves, stripdrag::modeName(mode), converted);
    if (!converted && enters) {
        if (mode != stripdrag::DrawerDragOutMode::unstash &&
            mode != stripdrag::DrawerDragOutMode::keepPlacement)
            return;
        std::optional<std::string> target;
        bool after = false;
        if (const auto point = stripdrag::stripPoint(*surface_.frames, screenPoint))
            std::tie(target, after) = nearestFrameByMidX(surface_.frames->chipFrames, point->x);
        const std::string bundleID = payload->bundleID;
        drag.claimStripSurface(surface_.stripSurfaceID, surface_.displayUUID);
        stores_.order.setExternalBlock(StripOrderStore::ExternalBlock{bundleID, target, target && after, {}});
        drag.convertDrawerDragToStrip();
        if (services_.hoverTrace)
            services_.hoverTrace->d2sStage(bundleID, target, target && after);
    } else if (converted && leaves) {
        stores_.order.clearExternalBlock();
        drag.revertDrawerToStrip();
    }
}

void VuzeStripView::updateConvertedSlot(platform::Point screenPoint) {
    DragController& drag = *services_.drag;
    const auto bundleID = drag.drawerToStripBundleID();
    if (!bundleID || !drag.draggingPayload() || drag.draggingPayload()->source != DragSource::drawer)
        return;
    auto ids = projection_->windowChipIDs(*bundleID);
    if (ids.empty())
        ids = {"app-" + *bundleID};
    const auto chipIDs = projection_->chipIDs(*bundleID);
    const auto chipID = chipIDs.empty() ? std::nullopt : std::optional(chipIDs.front());
    const auto& live = projection_->liveOrderIDs;
    const bool materialized =
        std::ranges::all_of(ids, [&](const auto& id) { return std::ranges::find(live, id) != live.end(); });
    const auto previousChipID = drag.convertedChipID();
    drag.setConvertedRepresentative(materialized ? projection_->liveNaturalItem(ids.front()) : std::nullopt,
                                    chipID);
    // The carrier looks like the chip that now stands for the application (its first image without one).
    if (chipID != previousChipID)
        drag.replaceCarrierSnapshot(chipID ? chipSnapshot(*chipID) : std::nullopt);
    const auto point = stripdrag::stripPoint(*surface_.frames, screenPoint);
    const auto trace = [this](const std::optional<std::string>& target, bool after, std::string_view why) {
        if (services_.hoverTrace)
            services_.hoverTrace->blockReorder(target, after, why);
    };
    if (!materialized || !point) {
        trace(std::nullopt, false, materialized ? "noStripRect" : "notMaterialized");
        return;
    }
    auto others = surface_.frames->chipFrames;
    for (const auto& id : ids)
        others.erase(id);
    const auto [target, after] = nearestFrameByMidX(others, point->x);
    if (!target) {
        trace(std::nullopt, false, "liveZoneEmpty");
        return;
    }
    trace(target, after, "ok");
    stores_.order.moveChips(ids, target, after);
}

} // namespace wrenfold
