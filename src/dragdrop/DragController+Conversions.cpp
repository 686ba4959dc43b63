#include "dragdrop/DragController.h"

#include "diagnostics/HoverTrace.h"
#include "stores/DrawerStore.h"

#include <algorithm>

namespace wrenfold {

namespace {
DragPayload convertedPayload(const DragPayload& from, DragSource source, std::optional<StripItem> item,
                             DragVisualKind kind) {
    return {.source = source,
            .id = from.bundleID,
            .bundleID = from.bundleID,
            .item = std::move(item),
            .visualKind = kind,
            .canExternalDrop = true};
}
} // namespace

void DragController::convertIntoDrawer(DragSource from) {
    if (!draggingPayload_ || draggingPayload_->source != from || !draggingPayload_->canExternalDrop ||
        conversion_)
        return;
    const DragPayload original = *draggingPayload_;
    const auto& drawer = stores_.drawer.bundleIDs();
    const bool added = std::ranges::find(drawer, original.bundleID) == drawer.end();
    if (from == DragSource::strip) {
        conversion_ = StripToDrawer{original, added};
        draggingPayload_ = convertedPayload(original, DragSource::drawer, original.item, original.visualKind);
    } else {
        conversion_ = MessagingToDrawer{original, added};
        draggingPayload_ =
            convertedPayload(original, DragSource::drawer, std::nullopt, DragVisualKind::drawerIcon);
    }
    stripSlotCollapsed_ = true;
    stores_.drawer.add(original.bundleID);
    refreshDropZone();
    publish();
}

template <typename Conversion> void DragController::revertFromDrawer() {
    const auto* conversion = conversionAs<Conversion>();
    if (!conversion || !draggingPayload_ || draggingPayload_->source != DragSource::drawer)
        return;
    const Conversion undone = *conversion;
    conversion_.reset();
    draggingPayload_ = undone.original;
    // Only what the conversion added goes: an application kept in the drawer before the drag stays there.
    if (undone.addedToDrawer)
        stores_.drawer.remove(undone.original.bundleID);
    refreshDropZone();
    publish();
}

void DragController::convertStripDragToDrawer() {
    convertIntoDrawer(DragSource::strip);
}

void DragController::revertStripToDrawer() {
    revertFromDrawer<StripToDrawer>();
}

void DragController::convertMessagingDragToDrawer() {
    convertIntoDrawer(DragSource::messaging);
}

void DragController::revertMessagingToDrawer() {
    revertFromDrawer<MessagingToDrawer>();
}

void DragController::convertDrawerDragToStrip() {
    if (!draggingPayload_ || draggingPayload_->source != DragSource::drawer ||
        !draggingPayload_->canExternalDrop || conversion_)
        return;
    conversion_ = DrawerToStrip{draggingPayload_->bundleID};
    stores_.drawer.remove(draggingPayload_->bundleID);
    updateCarrierVisual();
    publish();
}

void DragController::revertDrawerToStrip() {
    const auto* conversion = conversionAs<DrawerToStrip>();
    if (!conversion)
        return;
    const std::string bundleID = conversion->bundleID;
    stores_.drawer.add(bundleID);
    conversion_.reset();
    convertedRepresentative_.reset();
    convertedChipID_.reset();
    activeStripSurfaceID_.reset();
    updateCarrierVisual();
    publish();
}

void DragController::convertDrawerDragToMessaging() {
    if (!draggingPayload_ || draggingPayload_->source != DragSource::drawer ||
        !draggingPayload_->canExternalDrop || conversion_)
        return;
    const DragPayload original = *draggingPayload_;
    conversion_ = DrawerToMessaging{original};
    draggingPayload_ =
        convertedPayload(original, DragSource::messaging, std::nullopt, DragVisualKind::messagingIcon);
    stores_.drawer.remove(original.bundleID);
    refreshDropZone();
    publish();
}

void DragController::revertDrawerToMessaging() {
    const auto* conversion = conversionAs<DrawerToMessaging>();
    if (!conversion || !draggingPayload_ || draggingPayload_->source != DragSource::messaging)
        return;
    const DragPayload original = conversion->original;
    conversion_.reset();
    draggingPayload_ = original;
    stores_.drawer.add(original.bundleID);
    activeStripSurfaceID_.reset();
    refreshDropZone();
    publish();
}

void DragController::revertConversion() {
    cancelLanding();
    if (!draggingPayload_)
        return;
    if (conversionAs<StripToDrawer>()) {
        revertStripToDrawer();
    } else if (conversionAs<DrawerToStrip>()) {
        if (callbacks_.onDrawerToStripCancelled)
            callbacks_.onDrawerToStripCancelled();
        revertDrawerToStrip();
    } else if (conversionAs<MessagingToDrawer>()) {
        revertMessagingToDrawer();
    } else if (conversionAs<DrawerToMessaging>()) {
        revertDrawerToMessaging();
    }
    teardown(std::nullopt);
}

void DragController::replaceCarrierSnapshot(std::optional<CarrierSnapshot> snapshot) {
    if (!hasActiveSurface_ || !draggingPayload_)
        return;
    auto image = snapshot ? std::move(snapshot) : originSnapshot_;
    if (!image)
        return;
    const platform::Size previous = carrierSnapshot_ ? carrierSnapshot_->size : platform::Size{};
    carrierSnapshot_ = std::move(image);
    if (carrierLifted_ && previous.width > 0 && previous.height > 0) {
        // The pointer keeps its relative place on the new image.
        grabOffset_ = {grabOffset_.width * carrierSnapshot_->size.width / previous.width,
                       grabOffset_.height * carrierSnapshot_->size.height / previous.height};
        const Pose shown = shownPose();
        layer_.position = snapped(pointerPosition());
        catchUpFrom(shown);
    }
    showCarrier();
}

void DragController::setConvertedRepresentative(const std::optional<StripItem>& item,
                                                const std::optional<std::string>& chipID) {
    bool changed = false;
    if (item != convertedRepresentative_) {
        convertedRepresentative_ = item;
        changed = true;
    }
    if (chipID != convertedChipID_) {
        convertedChipID_ = chipID;
        changed = true;
        if (services_.hoverTrace)
            services_.hoverTrace->carrierRep(item ? std::optional(item->id) : std::nullopt, chipID);
    }
    if (changed)
        publish();
}

} // namespace wrenfold
