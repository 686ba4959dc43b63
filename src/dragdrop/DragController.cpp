#include "dragdrop/DragController.h"

#include "diagnostics/HoverTrace.h"
#include "dragdrop/CarrierSurfaces.h"
#include "platform/Clock.h"
#include "platform/Pointer.h"
#include "platform/ui/TimingCurve.h"
#include "stores/AppMembershipController.h"
#include "stores/DrawerStore.h"
#include "stores/MessagingAppStore.h"

#include <algorithm>
#include <cmath>

namespace wrenfold {

DragController::DragController(Services services, Stores stores, Providers providers)
    : services_(std::move(services)), stores_(stores), providers_(std::move(providers)) {
    services_.carriers.setMouseHandler(
        [this](platform::PointerEventKind kind, platform::Point location) { carrierMouse(kind, location); });
}

DragController::~DragController() {
    services_.carriers.setMouseHandler({});
}

platform::TimeInterval DragController::now() const {
    return services_.clock.mediaTime();
}

void DragController::publish() {
    Q_EMIT changed();
}

void DragController::setDragging(std::optional<DragPayload> payload) {
    if (draggingPayload_ == payload)
        return;
    draggingPayload_ = std::move(payload);
    publish();
}

void DragController::traceHandoff(std::string_view what, bool sinceBegan) const {
    if (services_.hoverTrace)
        services_.hoverTrace->handoff(what, sinceBegan ? (now() - dragBeganAt_) * 1000 : 0);
}

void DragController::setFolderDragZone(std::optional<FolderChipDropZone> zone) {
    if (folderDragZone_ == zone)
        return;
    folderDragZone_ = zone;
    updateCarrierVisual();
    publish();
}

// ---- Computed views

std::optional<DragPayload> DragController::inFlightPayload() const {
    if (draggingPayload_)
        return draggingPayload_;
    return landing_ ? std::optional(landing_->payload) : std::nullopt;
}

std::optional<DragPayload> DragController::slotHiddenPayload() const {
    if (draggingPayload_)
        return carrierArmed_ ? draggingPayload_ : std::nullopt;
    return landing_ ? std::optional(landing_->payload) : std::nullopt;
}

std::optional<std::string> DragController::drawerToStripBundleID() const {
    const auto* conversion = conversionAs<DrawerToStrip>();
    return conversion ? std::optional(conversion->bundleID) : std::nullopt;
}

bool DragController::isStripChipOverDropZone() const {
    return isOverDropZone_ && draggingPayload_ &&
           (draggingPayload_->source == DragSource::strip ||
            draggingPayload_->source == DragSource::messaging);
}

DragController::HoverGate DragController::hoverGate() const {
    HoverGate gate;
    gate.suppressed = draggingPayload_ && carrierArmed_;
    const auto& exempt = landing_ ? std::optional(landing_->payload) : hoverHoldPayload_;
    if (exempt) {
        gate.exemptID = exempt->id;
        gate.exemptSource = exempt->source;
    }
    return gate;
}

DragController::DrawerCountAdjustment DragController::drawerCountAdjustment() const {
    if (!conversion_ || !draggingPayload_)
        return {};
    return std::visit(
        [&](const auto& conversion) -> DrawerCountAdjustment {
            using T = std::decay_t<decltype(conversion)>;
            if constexpr (std::is_same_v<T, DrawerToStrip>)
                return {std::nullopt, conversion.bundleID};
            else if constexpr (std::is_same_v<T, DrawerToMessaging>)
                return {std::nullopt, conversion.original.bundleID};
            else
                return {draggingPayload_->bundleID, std::nullopt};
        },
        *conversion_);
}

std::optional<DragSource> DragController::originSource() const {
    if (!draggingPayload_)
        return std::nullopt;
    if (!conversion_)
        return draggingPayload_->source;
    return std::visit(
        [](const auto& conversion) -> DragSource {
            using T = std::decay_t<decltype(conversion)>;
            if constexpr (std::is_same_v<T, DrawerToStrip>)
                return DragSource::drawer;
            else
                return conversion.original.source;
        },
        *conversion_);
}

double DragController::baseScale() const {
    if (!draggingPayload_ || draggingPayload_->source == DragSource::drawer || !isOverDropZone_)
        return 1.0;
    return conversionAs<DrawerToStrip>() ? 1.0 : kDropZoneScale;
}

// ---- Carrier

platform::Point DragController::snapped(platform::Point position) const {
    const double scale = carrierSnapshot_ ? carrierSnapshot_->scale : 2;
    if (scale <= 0)
        return position;
    const double halfWidth = carrierSnapshot_ ? carrierSnapshot_->size.width / 2 : 0;
    const double halfHeight = carrierSnapshot_ ? carrierSnapshot_->size.height / 2 : 0;
    return {std::round((position.x - halfWidth) * scale) / scale + halfWidth,
            std::round((position.y - halfHeight) * scale) / scale + halfHeight};
}

platform::Point DragController::pointerPosition() const {
    return flightPoint({globalLocation_.x + grabOffset_.width, globalLocation_.y - grabOffset_.height},
                       carrierScreenFrame_);
}

bool DragController::activateCarrier(platform::Point screenPoint) {
    const auto frame = services_.carriers.activate(screenPoint);
    hasActiveSurface_ = frame.has_value();
    if (frame && *frame != carrierScreenFrame_) {
        // Moving to another display's panel during a drag (the first panel of a drag is no switch).
        if (draggingPayload_ && carrierScreenFrame_.width() > 0 && carrierScreenFrame_.height() > 0)
            traceHandoff("screenSwitch", true);
        // The image keeps its place on screen when it moves to another display's panel.
        const auto onScreen = platform::Point{layer_.position.x + carrierScreenFrame_.minX(),
                                              carrierScreenFrame_.maxY() - layer_.position.y};
        carrierScreenFrame_ = *frame;
        layer_.position = flightPoint(onScreen, carrierScreenFrame_);
    }
    return hasActiveSurface_;
}

void DragController::showCarrier() {
    if (hasActiveSurface_ && carrierSnapshot_) {
        const Pose shown = shownPose();
        services_.carriers.show(*carrierSnapshot_, shown.position, shown.scale, layerOpacity_);
    }
}

DragController::Pose DragController::shownPose() const {
    if (!catchUp_)
        return layer_;
    const double left =
        1 - platform::ui::TimingCurve::easeOut().progress((now() - catchUp_->beganAt) / kCatchUpDuration);
    return {{layer_.position.x + catchUp_->offset.width * left,
             layer_.position.y + catchUp_->offset.height * left},
            layer_.scale + (catchUp_->fromScale - layer_.scale) * left};
}

void DragController::catchUpFrom(const Pose& shown) {
    const double dx = shown.position.x - layer_.position.x;
    const double dy = shown.position.y - layer_.position.y;
    if (std::hypot(dx, dy) <= 0.5 && std::abs(shown.scale - layer_.scale) < 1e-9)
        return;
    catchUp_ = CatchUp{now(), {dx, dy}, shown.scale};
    catchUpTimer_ = services_.scheduler.every(kFrameInterval, [this] {
        if (catchUp_ && now() - catchUp_->beganAt >= kCatchUpDuration) {
            catchUp_.reset();
            catchUpTimer_.cancel();
        }
        showCarrier();
    });
}

void DragController::installCarrierSnapshot(const CarrierSnapshot& snapshot, const platform::Rect& sourceRect,
                                            double scale, double yOffset) {
    retireTimer_.cancel();
    carrierRetiring_ = false;
    if (!activateCarrier({sourceRect.midX(), sourceRect.midY()}))
        return;
    ++carrierGeneration_;
    carrierSnapshot_ = snapshot;
    originSnapshot_ = snapshot;
    layer_ = {snapped(flightPoint({sourceRect.midX(), sourceRect.midY() - yOffset}, carrierScreenFrame_)),
              scale};
    layerOpacity_ = 1;
    showCarrier();
}

void DragController::retireCarrier() {
    retireTimer_.cancel();
    carrierRetiring_ = false;
    carrierSnapshot_.reset();
    originSnapshot_.reset();
    hasActiveSurface_ = false;
    layerOpacity_ = 0;
    services_.carriers.retire();
}

void DragController::scheduleRetireCarrier() {
    carrierRetiring_ = true;
    const int generation = carrierGeneration_;
    // On the next turn, so the views that end the drag with it are done with the image first.
    retireTimer_ = services_.scheduler.after(0, [this, generation] {
        // New content since: the carrier is in use again.
        if (generation == carrierGeneration_ && !draggingPayload_ && !landing_)
            retireCarrier();
        carrierRetiring_ = false;
    });
}

// ---- Press

void DragController::prepareCandidate(const std::string& payloadID, const SnapshotSource& image,
                                      const platform::Rect& sourceScreenRect) {
    if (draggingPayload_ || landing_)
        return;
    if (sourceScreenRect.width() <= 0 || sourceScreenRect.height() <= 0)
        return;
    if (candidate_ && candidate_->payloadID == payloadID &&
        now() - candidate_->preparedAt < kCandidateFreshness)
        return;
    auto snapshot = image ? image() : std::nullopt;
    if (!snapshot)
        return;
    candidate_ = Candidate{payloadID, *snapshot, sourceScreenRect, now()};
    if (!activateCarrier({sourceScreenRect.midX(), sourceScreenRect.midY()}))
        return;
    ++carrierGeneration_;
    retireTimer_.cancel();
    carrierRetiring_ = false;
    carrierSnapshot_ = *snapshot;
    layer_ = {snapped(flightPoint({sourceScreenRect.midX(), sourceScreenRect.midY()}, carrierScreenFrame_)),
              1};
    // Nearly transparent: arming then needs no first draw.
    layerOpacity_ = kCandidateOpacity;
    showCarrier();
    traceHandoff("candidatePrepared", false);
}

void DragController::discardCandidate(const std::string& payloadID) {
    if (draggingPayload_ || landing_ || carrierRetiring_)
        return;
    if (candidate_ && candidate_->payloadID == payloadID) {
        candidate_.reset();
        retireCarrier();
    }
}

// ---- Begin

void DragController::beginDrag(const DragPayload& payload, const std::optional<std::string>& stripSurfaceID,
                               const SnapshotSource& image, platform::Point location,
                               platform::Size grabOffset, const platform::Rect& sourceScreenRect,
                               double scale, double yOffset) {
    if (draggingPayload_)
        return;
    const platform::TimeInterval began = now();
    if (landing_ && landing_->payload.id == payload.id) {
        globalLocation_ = location;
        if (regrab(location))
            return;
    }
    auto candidate = std::exchange(candidate_, std::nullopt);
    const bool prepared = candidate && candidate->payloadID == payload.id;
    std::optional<CarrierSnapshot> snapshot = prepared ? std::optional(candidate->snapshot) : std::nullopt;
    if (!prepared)
        snapshot = image ? image() : std::nullopt;
    if (!snapshot) {
        traceHandoff("noSnapshot", false);
        retireCarrier();
        return;
    }
    dragBeganAt_ = began;
    cancelLanding();
    endHoverHold();
    activeStripSurfaceID_ = stripSurfaceID;
    originStripSurfaceID_ = stripSurfaceID;
    activeStripDisplayUUID_.reset();
    carrierArmed_ = false;
    carrierLifted_ = false;
    liftTimer_.cancel();
    armTask_.cancel();
    grabOffset_ = grabOffset;
    globalLocation_ = location;
    Q_EMIT pointerMoved(location);
    const bool useGiven = (sourceScreenRect.width() > 0 && sourceScreenRect.height() > 0) || !prepared;
    const bool created = !hasActiveSurface_;
    const platform::TimeInterval installing = now();
    installCarrierSnapshot(*snapshot, useGiven ? sourceScreenRect : candidate->sourceScreenRect, scale,
                           yOffset);
    const double carrierMs = (now() - installing) * 1000;
    draggingPayload_ = payload;
    isOverDropZone_ = pointerInDropZone();
    installMonitors();
    publish();
    if (services_.hoverTrace)
        services_.hoverTrace->dragStart((now() - dragBeganAt_) * 1000, carrierMs, created, prepared);
    if (prepared) {
        scheduleSlotHidden();
    } else {
        // The freshly installed image is drawn before the slot disappears.
        armTask_ = services_.scheduler.after(kArmDelay, [this] {
            if (draggingPayload_ && !carrierArmed_)
                scheduleSlotHidden();
        });
    }
}

void DragController::installMonitors() {
    if (!services_.pointer)
        return;
    const auto handler = [this](const platform::PointerEvent& event) {
        if (event.kind != platform::PointerEventKind::dragged &&
            event.kind != platform::PointerEventKind::leftUp)
            return;
        handlePointerMove(services_.pointer->location());
        if (event.kind == platform::PointerEventKind::leftUp)
            endDrag();
    };
    localMonitor_ = services_.pointer->addMonitor(platform::PointerMonitorScope::local, handler);
    globalMonitor_ = services_.pointer->addMonitor(platform::PointerMonitorScope::global, handler);
    // A release neither monitor heard (over a window that grabbed the pointer, or lost on the way) shows in
    // the session's button state; where that cannot be told, the monitors alone end the drag.
    pollTimer_ = services_.scheduler.every(kReleasePollInterval, [this] {
        if (draggingPayload_ && services_.pointer->isButtonDown() == false)
            endDrag();
    });
}

// ---- Moving

bool DragController::pointerInDropZone() const {
    if (!draggingPayload_ || !draggingPayload_->canExternalDrop || !providers_.dropZones)
        return false;
    const auto zones = providers_.dropZones(draggingPayload_->source);
    return std::ranges::any_of(zones,
                               [&](const platform::Rect& zone) { return zone.contains(globalLocation_); });
}

void DragController::refreshDropZone() {
    const bool over = pointerInDropZone();
    if (over == isOverDropZone_)
        return;
    isOverDropZone_ = over;
    updateCarrierVisual();
    publish();
}

void DragController::handlePointerMove(platform::Point location) {
    globalLocation_ = location;
    if (draggingPayload_ && carrierLifted_) {
        activateCarrier(location);
        layer_.position = snapped(pointerPosition());
        showCarrier();
    }
    if (regrabPressed_ && regrabOrigin_ &&
        std::hypot(location.x - regrabOrigin_->x, location.y - regrabOrigin_->y) > kClickRadius) {
        regrabPressed_ = false;
        updateCarrierVisual();
    }
    refreshDropZone();
    Q_EMIT pointerMoved(location);
}

void DragController::scheduleSlotHidden() {
    if (!draggingPayload_ || carrierArmed_)
        return;
    armTask_.cancel();
    carrierArmed_ = true;
    traceHandoff("slotHidden");
    publish();
    liftTimer_ = services_.scheduler.after(kLiftDelay, [this] {
        if (draggingPayload_ && carrierArmed_ && !carrierLifted_)
            liftCarrier();
    });
}

void DragController::liftCarrier() {
    if (!hasActiveSurface_)
        return;
    carrierLifted_ = true;
    traceHandoff("lift");
    const Pose shown = shownPose();
    layer_.position = snapped(pointerPosition());
    updateCarrierVisual();
    catchUpFrom(shown);
    showCarrier();
}

void DragController::updateCarrierVisual() {
    if (!carrierLifted_ || !hasActiveSurface_ || !draggingPayload_)
        return;
    const bool folderOutside =
        draggingPayload_->source == DragSource::folder && folderDragZone_ == FolderChipDropZone::outsideStrip;
    const Pose shown = shownPose();
    layer_.scale = regrabPressed_ ? kPressedScale : baseScale() * (folderOutside ? 1.1 : 1.0);
    layerOpacity_ = folderOutside ? 0.35 : 1.0;
    if (std::abs(shown.scale - layer_.scale) > 1e-9)
        catchUpFrom(shown);
    showCarrier();
}

// ---- Release

FolderChipDropZone DragController::folderZone() const {
    return folderDropGeometry_ ? folderChipDropZone(*folderDropGeometry_, globalLocation_)
                               : FolderChipDropZone::folderZone;
}

FolderChipDropZone folderChipDropZone(const FolderChipDropGeometry& geometry, platform::Point point) {
    const auto& strip = geometry.stripScreenRect;
    if (strip == platform::Rect())
        return FolderChipDropZone::outsideStrip;
    const platform::Point local{point.x - strip.minX(), strip.maxY() - point.y};
    if (!platform::Rect(0, 0, strip.width(), strip.height()).contains(local))
        return FolderChipDropZone::outsideStrip;
    return local.x < geometry.folderZoneMinX ? FolderChipDropZone::liveZone : FolderChipDropZone::folderZone;
}

bool DragController::endsInStash(const DragPayload& payload) const {
    return (payload.source == DragSource::strip || payload.source == DragSource::messaging) &&
           isOverDropZone_;
}

void DragController::endDrag() {
    if (!draggingPayload_)
        return;
    const DragPayload payload = *draggingPayload_;
    if (regrabOrigin_ && std::hypot(globalLocation_.x - regrabOrigin_->x,
                                    globalLocation_.y - regrabOrigin_->y) < kClickRadius) {
        // Caught off the strip, the chip had its slot closed: the image flies back into it, and the click
        // acts on the chip there.
        reopenStripSlot(payload);
        teardown(startLanding(payload, folderZone(), false));
        traceHandoff("click", false);
        Q_EMIT carrierClicked(payload);
        return;
    }
    enum class DropKind { plain, stash, commitToStrip, leaveDrawer };
    const auto drawerToStrip = drawerToStripBundleID();
    const DragSource origin = originSource().value_or(payload.source);
    const FolderChipDropZone zone = folderZone();
    const auto& messaging = stores_.messaging.bundleIDs();
    const bool inMessaging = std::ranges::find(messaging, payload.bundleID) != messaging.end();
    DropKind kind = DropKind::plain;
    switch (payload.source) {
    case DragSource::strip:
    case DragSource::messaging:
        kind = isOverDropZone_ ? DropKind::stash : DropKind::plain;
        break;
    case DragSource::folder:
        break;
    case DragSource::drawer:
        kind = drawerToStrip                     ? DropKind::commitToStrip
               : isOverDropZone_ && !inMessaging ? DropKind::leaveDrawer
                                                 : DropKind::plain;
        break;
    }
    std::optional<std::optional<std::string>> crossStripTarget;
    if (!isOverDropZone_ && !conversion_ && payload.source == DragSource::strip && originStripSurfaceID_ &&
        activeStripSurfaceID_ && originStripSurfaceID_ != activeStripSurfaceID_)
        crossStripTarget = activeStripDisplayUUID_;
    if (!endsInStash(payload))
        reopenStripSlot(payload);
    teardown(startLanding(payload, zone, true));
    if (crossStripTarget)
        traceHandoff("crossStrip");
    if (crossStripTarget && callbacks_.onCrossStripDrop)
        callbacks_.onCrossStripDrop(payload, *crossStripTarget);
    switch (kind) {
    case DropKind::stash:
        stash(payload.bundleID);
        break;
    case DropKind::commitToStrip: {
        const std::string bundleID = drawerToStrip.value_or(payload.bundleID);
        if (callbacks_.onDrawerToStripCommitted)
            callbacks_.onDrawerToStripCommitted(bundleID);
        if (callbacks_.onDrawerToStripCompleted)
            callbacks_.onDrawerToStripCompleted(bundleID);
        break;
    }
    case DropKind::leaveDrawer:
        stores_.drawer.remove(payload.bundleID);
        if (callbacks_.onDrawerToStripCompleted)
            callbacks_.onDrawerToStripCompleted(payload.bundleID);
        break;
    case DropKind::plain:
        break;
    }
    if (payload.source == DragSource::folder && callbacks_.onFolderDragEnded)
        callbacks_.onFolderDragEnded(payload.id, zone);
    stores_.membership.keepDraggedApp(payload.bundleID, origin);
}

void DragController::stash(const std::string& bundleID) {
    if (callbacks_.onCapsuleStashWillAdd)
        callbacks_.onCapsuleStashWillAdd(bundleID);
    stores_.drawer.add(bundleID);
    Q_EMIT capsuleStashed(bundleID);
}

void DragController::reopenStripSlot(const DragPayload& payload) {
    if (payload.source != DragSource::folder && stripSlotCollapsed_) {
        stripSlotCollapsed_ = false;
        publish();
    }
}

void DragController::resetStripClaim() {
    bool changed = false;
    if (convertedChipID_) {
        convertedChipID_.reset();
        changed = true;
    }
    activeStripSurfaceID_.reset();
    originStripSurfaceID_.reset();
    activeStripDisplayUUID_.reset();
    if (stripSlotCollapsed_) {
        stripSlotCollapsed_ = false;
        changed = true;
    }
    lastKnownSlotAnchor_.reset();
    if (changed)
        publish();
}

// Every end of a drag passes here: nothing of the drag (monitors, timers, conversion) outlives it.
void DragController::teardown(std::optional<Landing> landing) {
    const auto payload = draggingPayload_;
    localMonitor_ = {};
    globalMonitor_ = {};
    pollTimer_.cancel();
    liftTimer_.cancel();
    armTask_.cancel();
    draggingPayload_.reset();
    conversion_.reset();
    convertedRepresentative_.reset();
    carrierArmed_ = false;
    carrierLifted_ = false;
    isOverDropZone_ = false;
    regrabOrigin_.reset();
    regrabPressed_ = false;
    folderDragZone_.reset();
    folderDropGeometry_.reset();
    landingAnchor_.reset();
    if (landing) {
        setLanding(std::move(landing));
        launchLanding();
    } else {
        resetStripClaim();
        scheduleRetireCarrier();
        if (payload)
            startHoverHold(*payload);
    }
    publish();
}

void DragController::stop() {
    revertConversion();
    cancelLanding();
    endHoverHold();
    candidate_.reset();
    retireCarrier();
    services_.carriers.close();
}

// ---- Hover hold

void DragController::startHoverHold(const DragPayload& payload) {
    hoverHoldPayload_ = payload;
    hoverHoldOrigin_ = services_.pointer ? services_.pointer->location() : globalLocation_;
    hoverHoldStartedAt_ = now();
    publish();
    hoverHoldTimer_ = services_.scheduler.every(kFrameInterval, [this] {
        const auto location = services_.pointer ? services_.pointer->location() : globalLocation_;
        if (std::hypot(location.x - hoverHoldOrigin_.x, location.y - hoverHoldOrigin_.y) > 0.5 ||
            now() - hoverHoldStartedAt_ > kHoverHoldLimit)
            endHoverHold();
    });
}

void DragController::endHoverHold() {
    hoverHoldTimer_.cancel();
    if (hoverHoldPayload_) {
        hoverHoldPayload_.reset();
        publish();
    }
}

} // namespace wrenfold
