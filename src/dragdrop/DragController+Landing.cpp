#include "diagnostics/HoverTrace.h"
#include "dragdrop/CarrierSurfaces.h"
#include "dragdrop/DragController.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace wrenfold {

namespace {
double distance(platform::Point a, platform::Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}
bool hasArea(const platform::Rect& rect) {
    return rect.width() > 0 && rect.height() > 0;
}
platform::Point centre(const platform::Rect& rect) {
    return {rect.midX(), rect.midY()};
}
} // namespace

std::optional<DragController::Landing> DragController::startLanding(const DragPayload& payload,
                                                                    FolderChipDropZone zone, bool mayStash) {
    if (!services_.landingEnabled)
        return std::nullopt;
    if (payload.source == DragSource::folder && zone != FolderChipDropZone::folderZone)
        return std::nullopt;
    const double fromScale = baseScale();
    if (mayStash && endsInStash(payload)) {
        const auto target = providers_.stashTarget ? providers_.stashTarget() : std::nullopt;
        if (!target || !hasArea(*target) || !hasArea(carrierScreenFrame_))
            return std::nullopt;
        return Landing{
            ++landingToken_, payload, Landing::Kind::stash,
            stashFlight(pointerPosition(), flightPoint(centre(*target), carrierScreenFrame_), fromScale)};
    }
    std::optional<platform::Rect> target;
    if (landingAnchor_)
        target = landingAnchor_->rect;
    else if (payload.source == DragSource::strip || payload.source == DragSource::messaging)
        target = lastKnownSlotAnchor_;
    if (target) {
        // The image moves to the target's display before the flight is measured.
        activateCarrier(centre(*target));
        layer_.position = snapped(pointerPosition());
        showCarrier();
    }
    const platform::Point from = pointerPosition();
    if (!target) {
        if (payload.source == DragSource::drawer || payload.source == DragSource::folder ||
            carrierScreenFrame_.width() <= 0)
            return std::nullopt;
        return Landing{++landingToken_, payload, Landing::Kind::returnToSlot,
                       settleFlight(from, fromScale, services_.durations)};
    }
    if (!hasArea(*target) || !hasArea(carrierScreenFrame_))
        return std::nullopt;
    const platform::Point to = flightPoint(centre(*target), carrierScreenFrame_);
    if (distance(from, to) < 1)
        return std::nullopt;
    return Landing{++landingToken_, payload, Landing::Kind::returnToSlot,
                   returnFlight(from, to, fromScale, services_.durations)};
}

void DragController::setLanding(std::optional<Landing> landing) {
    const bool announce = landing.has_value() != landing_.has_value() ||
                          (landing && landing_ && landing->token != landing_->token);
    landing_ = std::move(landing);
    if (announce)
        publish();
}

void DragController::launchLanding() {
    if (!landing_)
        return;
    landingDeadline_ = now() + kLandingBound;
    const int token = landing_->token;
    if (services_.hoverTrace)
        services_.hoverTrace->landing(landing_->flight.from, landing_->flight.to,
                                      landing_->kind == Landing::Kind::stash ? "stash" : "slot");
    if (landing_->kind == Landing::Kind::stash) {
        landingLaunched_ = true;
        runLandingFlight(landing_->flight, token);
        return;
    }
    landingLaunched_ = false;
    // The slot is laid out for the landing before the image starts to move.
    landingLaunchTask_ = services_.scheduler.after(kLandingLaunchDelay, [this, token] {
        if (landingLaunched_ || !landing_ || landing_->token != token)
            return;
        landingLaunched_ = true;
        if (distance(landing_->flight.from, landing_->flight.to) < 1)
            finishLanding(token);
        else
            runLandingFlight(landing_->flight, token);
    });
    startLandingGrab();
    startLandingTimer(token);
}

void DragController::runLandingFlight(const DragLandingFlight& flight, int token) {
    if (!hasActiveSurface_)
        return;
    const auto running = flightPose(now());
    const Pose start = running.value_or(layer_);
    const int animation = ++landingAnimation_;
    const Pose destination{snapped(flight.to), flight.toScale};
    flightTimeline_ = FlightTimeline{
        now(), start, destination, layerOpacity_, flight.toOpacity, flight.duration, flight.curve};
    frameTimer_ = services_.scheduler.every(kFrameInterval,
                                            [this, animation, token] { flightFrame(animation, token); });
    flightFrame(animation, token);
    startLandingTimer(token);
}

void DragController::flightFrame(int animation, int token) {
    if (animation != landingAnimation_ || !flightTimeline_)
        return;
    const auto& timeline = *flightTimeline_;
    const double f = timeline.duration > 0 ? (now() - timeline.beganAt) / timeline.duration : 1;
    const double e = timeline.curve.value(f);
    layer_ = interpolate(timeline, e);
    layerOpacity_ = timeline.startOpacity + e * (timeline.destinationOpacity - timeline.startOpacity);
    showCarrier();
    if (f >= 1)
        finishLanding(token);
}

void DragController::startLandingTimer(int token) {
    const double wanted = landing_ ? landing_->flight.duration + 0.03 : 0.29;
    const double interval = std::max(std::min(landingDeadline_ - now(), wanted), 0.05);
    landingTimer_ = services_.scheduler.after(interval, [this, token] { finishLanding(token); });
}

// Every timer, animation and mouse grab of the flight stops; a late completion finds a new counter.
void DragController::stopFlight() {
    catchUp_.reset();
    catchUpTimer_.cancel();
    landingTimer_.cancel();
    landingLaunchTask_.cancel();
    frameTimer_.cancel();
    ++landingAnimation_;
    endLandingGrab();
    flightTimeline_.reset();
}

void DragController::finishLanding(int token) {
    if (!landing_ || landing_->token != token)
        return;
    // Where the image ended against where it was meant to (the trace keeps only visible differences).
    if (services_.hoverTrace) {
        const platform::Point expected = snapped(landing_->flight.to);
        services_.hoverTrace->landingDelta(layer_.position.x - expected.x, layer_.position.y - expected.y);
    }
    stopFlight();
    const DragPayload payload = landing_->payload;
    startHoverHold(payload);
    setLanding(std::nullopt);
    resetStripClaim();
    if (hasActiveSurface_) {
        // Gone without a fade: the slot shows the item again in the same turn.
        layerOpacity_ = 0;
        showCarrier();
    }
    scheduleRetireCarrier();
}

void DragController::cancelLanding() {
    stopFlight();
    carrierRetiring_ = false;
    resetStripClaim();
    if (landing_) {
        setLanding(std::nullopt);
        retireCarrier();
    }
}

DragController::Pose DragController::interpolate(const FlightTimeline& timeline, double e) {
    const auto& a = timeline.start;
    const auto& b = timeline.destination;
    return {
        {a.position.x + e * (b.position.x - a.position.x), a.position.y + e * (b.position.y - a.position.y)},
        a.scale + e * (b.scale - a.scale)};
}

std::optional<DragController::Pose> DragController::flightPose(platform::TimeInterval at) const {
    if (!landing_ || landing_->kind != Landing::Kind::returnToSlot || !flightTimeline_)
        return std::nullopt;
    const auto& timeline = *flightTimeline_;
    return interpolate(
        timeline,
        timeline.curve.value(timeline.duration > 0 ? (at - timeline.beganAt) / timeline.duration : 1));
}

std::optional<platform::Rect> DragController::flyingCarrierHitRect() const {
    if (!hasActiveSurface_ || !carrierSnapshot_)
        return std::nullopt;
    const auto current = flightPose(now());
    const auto earlier = flightPose(now() - kLandingLaunchDelay);
    if (!current || !earlier)
        return std::nullopt;
    const auto onScreen = [&](const Pose& pose) {
        const double width = carrierSnapshot_->size.width * pose.scale;
        const double height = carrierSnapshot_->size.height * pose.scale;
        return platform::Rect(carrierScreenFrame_.minX() + pose.position.x - width / 2,
                              carrierScreenFrame_.maxY() - pose.position.y - height / 2, width, height);
    };
    const platform::Rect a = onScreen(*current);
    const platform::Rect b = onScreen(*earlier);
    const double minX = std::min(a.minX(), b.minX());
    const double minY = std::min(a.minY(), b.minY());
    return platform::Rect(minX, minY, std::max(a.maxX(), b.maxX()) - minX,
                          std::max(a.maxY(), b.maxY()) - minY);
}

// During a return flight the carrier takes presses only where the image is, following it frame by frame, so
// a press beside it reaches whatever lies below.
void DragController::startLandingGrab() {
    const auto update = [this] {
        if (!landing_) {
            endLandingGrab();
            return;
        }
        services_.carriers.setInputArea(flyingCarrierHitRect());
    };
    update();
    landingGrabTimer_ = services_.scheduler.every(kFrameInterval, update);
}

void DragController::endLandingGrab() {
    landingGrabTimer_.cancel();
    services_.carriers.setInputArea(std::nullopt);
}

void DragController::carrierMouse(platform::PointerEventKind kind, platform::Point location) {
    switch (kind) {
    case platform::PointerEventKind::leftDown:
        if (const auto hit = flyingCarrierHitRect(); hit && hit->contains(location))
            regrab(location);
        break;
    case platform::PointerEventKind::dragged:
        if (draggingPayload_)
            handlePointerMove(location);
        break;
    case platform::PointerEventKind::leftUp:
        if (draggingPayload_) {
            handlePointerMove(location);
            endDrag();
        }
        break;
    default:
        break;
    }
}

// The slot moved while the image flies there: the flight bends toward the new place, within the deadline.
void DragController::retargetLanding() {
    if (!landing_ || landing_->kind != Landing::Kind::returnToSlot || now() >= landingDeadline_)
        return;
    std::optional<platform::Rect> target;
    if (landingAnchor_)
        target = landingAnchor_->rect;
    else if (landing_->payload.source == DragSource::strip ||
             landing_->payload.source == DragSource::messaging)
        target = lastKnownSlotAnchor_;
    if (!target || !hasArea(*target) || !hasArea(carrierScreenFrame_))
        return;
    const platform::Point to = flightPoint(centre(*target), carrierScreenFrame_);
    if (distance(to, landing_->flight.to) < 0.5)
        return;
    if (services_.hoverTrace)
        services_.hoverTrace->landingRetarget(landing_->flight.from, to, landing_->flight.to);
    landing_->flight.to = to;
    if (!landingLaunched_ || !flightTimeline_)
        return; // the launch reads the stored flight
    const double remaining = flightTimeline_->beganAt + flightTimeline_->duration - now();
    landing_->flight.duration = std::min(std::max(remaining, 0.15), landingDeadline_ - now());
    runLandingFlight(landing_->flight, landing_->token);
}

bool DragController::regrab(platform::Point location) {
    if (draggingPayload_ || !landing_ || landing_->kind != Landing::Kind::returnToSlot || !hasActiveSurface_)
        return false;
    const Pose pose = flightPose(now()).value_or(layer_);
    const DragPayload payload = landing_->payload;
    if (services_.hoverTrace)
        services_.hoverTrace->handoff("regrab",
                                      flightTimeline_ ? (now() - flightTimeline_->beganAt) * 1000 : 0);
    stopFlight();
    setLanding(std::nullopt);
    endHoverHold();
    globalLocation_ = location;
    const auto pointer = flightPoint(location, carrierScreenFrame_);
    grabOffset_ = {pose.position.x - pointer.x, pose.position.y - pointer.y};
    layer_ = pose;
    regrabOrigin_ = location;
    regrabPressed_ = true;
    draggingPayload_ = payload;
    carrierArmed_ = true;
    carrierLifted_ = true;
    installMonitors();
    updateCarrierVisual();
    publish();
    return true;
}

// ---- Anchors and claims

void DragController::setLandingAnchor(LandingAnchorOwner owner, const std::optional<platform::Rect>& rect) {
    if (rect) {
        landingAnchor_ = LandingAnchor{owner, *rect};
        if (owner == LandingAnchorOwner::strip)
            lastKnownSlotAnchor_ = rect;
    } else if (landingAnchor_ && landingAnchor_->owner == owner) {
        landingAnchor_.reset();
    }
    retargetLanding();
}

void DragController::claimStripSurface(const std::string& surfaceID,
                                       const std::optional<std::string>& displayUUID) {
    activeStripDisplayUUID_ = displayUUID;
    if (activeStripSurfaceID_ == surfaceID)
        return;
    if (activeStripSurfaceID_) {
        lastKnownSlotAnchor_.reset();
        if (landingAnchor_ && landingAnchor_->owner == LandingAnchorOwner::strip)
            landingAnchor_.reset();
    }
    activeStripSurfaceID_ = surfaceID;
    ++stripClaimGeneration_;
    publish();
}

void DragController::collapseStripSlot(const std::string& surfaceID) {
    if (!draggingPayload_ || draggingPayload_->source == DragSource::drawer || conversion_ ||
        activeStripSurfaceID_ != surfaceID || stripSlotCollapsed_)
        return;
    stripSlotCollapsed_ = true;
    publish();
}

void DragController::expandStripSlot(const std::string& surfaceID) {
    if (!draggingPayload_ || draggingPayload_->source == DragSource::drawer || conversion_ ||
        activeStripSurfaceID_ != surfaceID || !stripSlotCollapsed_)
        return;
    stripSlotCollapsed_ = false;
    publish();
}

void DragController::landExternalDrop(const DragPayload& payload, Landing::Kind kind,
                                      const SnapshotSource& image, const platform::Rect& dropRect) {
    const bool usable = candidate_ && candidate_->payloadID == payload.id;
    if (draggingPayload_ || !services_.landingEnabled || !hasArea(dropRect)) {
        if (usable)
            discardCandidate(payload.id);
        return;
    }
    auto snapshot = usable ? std::optional(candidate_->snapshot) : (image ? image() : std::nullopt);
    if (!snapshot)
        return;
    candidate_.reset();
    cancelLanding();
    endHoverHold();
    landingAnchor_.reset();
    globalLocation_ = centre(dropRect);
    grabOffset_ = {};
    installCarrierSnapshot(*snapshot, dropRect, 1, 0);
    if (providers_.flushViews)
        providers_.flushViews();
    const platform::Point start = flightPoint(centre(dropRect), carrierScreenFrame_);
    DragLandingFlight flight;
    if (kind == Landing::Kind::stash) {
        const auto target = providers_.stashTarget ? providers_.stashTarget() : std::nullopt;
        if (!target || !hasArea(*target) || !hasArea(carrierScreenFrame_)) {
            retireCarrier();
            return;
        }
        flight = stashFlight(start, flightPoint(centre(*target), carrierScreenFrame_), 1);
    } else {
        const bool aimed = landingAnchor_ && hasArea(landingAnchor_->rect) && hasArea(carrierScreenFrame_);
        const auto end = aimed ? flightPoint(centre(landingAnchor_->rect), carrierScreenFrame_) : start;
        flight = distance(start, end) >= 1 ? returnFlight(start, end, 1, services_.durations)
                                           : settleFlight(start, 1, services_.durations);
    }
    setLanding(Landing{++landingToken_, payload, kind, flight});
    launchLanding();
}

} // namespace wrenfold
