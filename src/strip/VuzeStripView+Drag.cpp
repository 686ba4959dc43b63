#include "strip/VuzeStripView.h"

#include "dragdrop/DragController.h"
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
    connect(&drag, &DragController::carrierClicked, this, [this](const DragPayload& payload) {
        const auto chip =
            std::ranges::find_if(chips_, [&](const StripChip& c) { return c.entryID == payload.id; });
        if (payload.source == DragSource::strip && chip != chips_.end())
            tap(*chip);
    });
}

// The chip alone, drawn as the strip draws it, with 6 pt around it for what reaches past its slot.
std::optional<CarrierSnapshot> VuzeStripView::chipSnapshot(const std::string& entryID) const {
    constexpr double kMargin = 6;
    constexpr double kScale = 2;
    const auto frame = surface_.frames->chipFrames.find(entryID);
    const auto chip = std::ranges::find_if(chips_, [&](const StripChip& c) { return c.entryID == entryID; });
    if (frame == surface_.frames->chipFrames.end() || chip == chips_.end() || frame->second.isEmpty())
        return std::nullopt;
    const platform::Size size{frame->second.width() + 2 * kMargin, frame->second.height() + 2 * kMargin};
    QImage image(static_cast<int>(std::lround(size.width * kScale)),
                 static_cast<int>(std::lround(size.height * kScale)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kScale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF slot(kMargin, kMargin, frame->second.width(), frame->second.height());
    const ChipPaintStyle style = chipPaintStyle();
    if (chip->kind == StripChip::Kind::window && chip->window)
        paintWindowChip(painter, slot, *chip->window, {}, style);
    else
        paintLauncherChip(painter, slot, chip->bundleID, chip->isRunning, chip->badgeText, metrics_.scale, {},
                          style);
    painter.end();
    return CarrierSnapshot{std::move(image), kScale, size};
}

void VuzeStripView::dragPressed(const StripChip& chip, platform::Point stripPoint) {
    if (!services_.drag || (chip.kind != StripChip::Kind::window && chip.kind != StripChip::Kind::launcher))
        return;
    const auto frame = surface_.frames->chipFrames.find(chip.entryID);
    if (frame == surface_.frames->chipFrames.end())
        return;
    dragPressOrigin_ = stripPoint;
    if (const auto onScreen = stripdrag::slotAnchorScreenRect(*services_.drag, *surface_.frames); !onScreen) {
        const platform::Rect& root = surface_.frames->stripRootScreenRect;
        const platform::Rect& f = frame->second;
        services_.drag->prepareCandidate(
            chip.entryID, [this, id = chip.entryID] { return chipSnapshot(id); },
            platform::Rect(root.minX() + f.minX(), root.maxY() - f.maxY(), f.width(), f.height()));
    }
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
    const auto entry =
        std::ranges::find_if(projection_.entries, [&](const StripEntry& e) { return e.id() == id; });
    const auto chip = std::ranges::find_if(chips_, [&](const StripChip& c) { return c.entryID == id; });
    const auto frame = surface_.frames->chipFrames.find(id);
    if (entry == projection_.entries.end() || chip == chips_.end() ||
        frame == surface_.frames->chipFrames.end())
        return false;
    const platform::Rect& root = surface_.frames->stripRootScreenRect;
    const platform::Rect& f = frame->second;
    const platform::Rect onScreen(root.minX() + f.minX(), root.maxY() - f.maxY(), f.width(), f.height());
    const DragPayload payload{
        .source = DragSource::strip,
        .id = id,
        .bundleID = entry->windowItem() ? entry->windowItem()->bundleIdentifier.value_or(chip->bundleID)
                                        : chip->bundleID,
        .item = entry->windowItem() ? std::optional(*entry->windowItem()) : std::nullopt,
        .visualKind = entry->windowItem() ? DragVisualKind::stripChip : DragVisualKind::keptAppIcon,
        .canExternalDrop = true,
    };
    dragPressOrigin_.reset();
    drag->beginDrag(
        payload, surface_.stripSurfaceID, [this, id] { return chipSnapshot(id); }, pointerOnScreen_,
        {onScreen.midX() - pointerOnScreen_.x, pointerOnScreen_.y - onScreen.midY()}, onScreen);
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
    if (!wasDrag && pressedEntryID_)
        drag->discardCandidate(*pressedEntryID_);
    return wasDrag;
}

void VuzeStripView::followDragPointer(platform::Point screenPoint) {
    DragController& drag = *services_.drag;
    const platform::Rect& root = surface_.frames->stripRootScreenRect;
    if (drag.draggingPayload() && root != platform::Rect() && root.insetBy(-8, -8).contains(screenPoint))
        drag.claimStripSurface(surface_.stripSurfaceID, surface_.displayUUID);
    const auto owns = [&] {
        return !drag.activeStripSurfaceID() || *drag.activeStripSurfaceID() == surface_.stripSurfaceID;
    };
    if (!owns())
        return;
    updateDrawerToStrip(screenPoint);
    updateConvertedSlot(screenPoint);
    const auto& payload = drag.draggingPayload();
    const auto point = stripdrag::stripPoint(*surface_.frames, screenPoint);
    if (payload && payload->source == DragSource::strip && !drag.isOverDropZone() && point) {
        if (auto order = stripdrag::reorderedLiveOrder(stores_.order.liveOrder(), projection_, payload->id,
                                                       surface_.frames->chipFrames, *point)) {
            stores_.order.setLiveOrder(*order);
            stores_.order.liveOrderDidChange(*order);
            stores_.order.persistLiveOrder();
        }
    }
    if (owns())
        reportLandingAnchor();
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

void VuzeStripView::updateDrawerToStrip(platform::Point screenPoint) {
    DragController& drag = *services_.drag;
    const auto& payload = drag.draggingPayload();
    const platform::Rect& root = surface_.frames->stripRootScreenRect;
    if (!payload || payload->source != DragSource::drawer || !payload->canExternalDrop ||
        root == platform::Rect())
        return;
    const double height = stores_.settings.vuzePanelHeight().points;
    const bool converted = drag.drawerToStripBundleID().has_value();
    if (!converted && stripdrag::drawerDragEnters(root, screenPoint, height)) {
        const auto mode = stripdrag::drawerDragOutMode(payload->bundleID, projection_, stores_.messaging,
                                                       stores_.kept, stores_.running.runningBundleIDs());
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
    } else if (converted && stripdrag::drawerDragLeaves(root, screenPoint, height)) {
        stores_.order.clearExternalBlock();
        drag.revertDrawerToStrip();
    }
}

void VuzeStripView::updateConvertedSlot(platform::Point screenPoint) {
    DragController& drag = *services_.drag;
    const auto bundleID = drag.drawerToStripBundleID();
    if (!bundleID || !drag.draggingPayload() || drag.draggingPayload()->source != DragSource::drawer)
        return;
    auto ids = projection_.windowChipIDs(*bundleID);
    if (ids.empty())
        ids = {"app-" + *bundleID};
    const auto chipIDs = projection_.chipIDs(*bundleID);
    const auto chipID = chipIDs.empty() ? std::nullopt : std::optional(chipIDs.front());
    const auto& live = projection_.liveOrderIDs;
    const bool materialized =
        std::ranges::all_of(ids, [&](const auto& id) { return std::ranges::find(live, id) != live.end(); });
    const auto previousChipID = drag.convertedChipID();
    drag.setConvertedRepresentative(materialized ? projection_.liveNaturalItem(ids.front()) : std::nullopt,
                                    chipID);
    // The carrier looks like the chip that now stands for the application (its first image without one).
    if (chipID != previousChipID)
        drag.replaceCarrierSnapshot(chipID ? chipSnapshot(*chipID) : std::nullopt);
    const auto point = stripdrag::stripPoint(*surface_.frames, screenPoint);
    if (!materialized || !point)
        return;
    auto others = surface_.frames->chipFrames;
    for (const auto& id : ids)
        others.erase(id);
    if (const auto [target, after] = nearestFrameByMidX(others, point->x); target)
        stores_.order.moveChips(ids, target, after);
}

} // namespace wrenfold
