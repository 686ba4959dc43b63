#pragma once

#include "dragdrop/CarrierSnapshot.h"
#include "dragdrop/DragLandingFlight.h"
#include "dragdrop/DragPayload.h"
#include "platform/Geometry.h"
#include "platform/Pointer.h"
#include "platform/Scheduler.h"
#include "platform/Workspace.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
} // namespace platform
class AppMembershipController;
class CarrierSurfaces;
class DrawerStore;
class HoverTrace;
class MessagingAppStore;

// Where a released pinned-folder chip went.
enum class FolderChipDropZone { folderZone, liveZone, outsideStrip };
struct FolderChipDropGeometry {
    platform::Rect stripScreenRect;
    double folderZoneMinX = 0;
    bool operator==(const FolderChipDropGeometry&) const = default;
};
// Where a folder chip at the screen point lands: outside the strip, or on either side of the zone's edge.
FolderChipDropZone folderChipDropZone(const FolderChipDropGeometry& geometry, platform::Point point);

// The one drag of a chip or icon in the process. Views call its operations (prepare, begin, convert, claim,
// anchor, end) and follow its published state; the controller draws the moving image itself, in its carrier
// panels, and flies it to its landing place on the injected clock. Screen coordinates (origin bottom left,
// y up) unless said otherwise. Main thread only.
class DragController final : public QObject {
    Q_OBJECT
public:
    // A drag that left its panel; the strip and drawer stores follow it at once.
    struct StripToDrawer {
        DragPayload original;
        // Whether the drawer store gained the application: a member before the drag stays one on revert.
        bool addedToDrawer = true;
        bool operator==(const StripToDrawer&) const = default;
    };
    struct DrawerToStrip {
        std::string bundleID;
        bool operator==(const DrawerToStrip&) const = default;
    };
    struct MessagingToDrawer {
        DragPayload original;
        bool addedToDrawer = true;
        bool operator==(const MessagingToDrawer&) const = default;
    };
    struct DrawerToMessaging {
        DragPayload original;
        bool operator==(const DrawerToMessaging&) const = default;
    };
    using CrossPanelConversion =
        std::variant<StripToDrawer, DrawerToStrip, MessagingToDrawer, DrawerToMessaging>;

    struct HoverGate {
        bool suppressed = false;
        std::optional<std::string> exemptID;
        std::optional<DragSource> exemptSource;
        bool operator==(const HoverGate&) const = default;
    };
    struct DrawerCountAdjustment {
        std::optional<std::string> removed;
        std::optional<std::string> inserted;
        bool operator==(const DrawerCountAdjustment&) const = default;
    };

    enum class LandingAnchorOwner { strip, drawer };
    struct LandingAnchor {
        LandingAnchorOwner owner = LandingAnchorOwner::strip;
        platform::Rect rect;
    };

    struct Landing {
        enum class Kind { returnToSlot, stash };
        int token = 0;
        DragPayload payload;
        Kind kind = Kind::returnToSlot;
        DragLandingFlight flight;
    };

    // A snapshot source: called only when a new image is needed.
    using SnapshotSource = std::function<std::optional<CarrierSnapshot>()>;

    struct Services {
        const platform::Clock& clock;
        platform::Scheduler& scheduler;
        // Follows the pointer wherever the button is released; may be absent in tests that drive moves.
        platform::Pointer* pointer = nullptr;
        CarrierSurfaces& carriers;
        // "VUZE_DRAG_LANDING" on, and "VUZE_DRAG_FLIGHT_MS".
        bool landingEnabled = true;
        DragFlightDurations durations;
        // The developer's hover trace: the drag's hand-offs, starts, landings; may be absent.
        HoverTrace* hoverTrace = nullptr;
    };
    struct Stores {
        DrawerStore& drawer;
        const MessagingAppStore& messaging;
        AppMembershipController& membership;
    };
    struct Providers {
        // The drop zones of a source (screen rectangles).
        std::function<std::vector<platform::Rect>(DragSource)> dropZones;
        // The drawer capsule's target rectangle.
        std::function<std::optional<platform::Rect>()> stashTarget;
        // Lets the views report their landing anchors for what was just dropped, before a flight is aimed.
        std::function<void()> flushViews;
    };
    // What a drag's end does to the rest of the taskbar; each may be absent.
    struct Callbacks {
        std::function<void(const DragPayload&, const std::optional<std::string>& displayUUID)>
            onCrossStripDrop;
        std::function<void(const std::string& bundleID)> onDrawerToStripCommitted;
        std::function<void()> onDrawerToStripCancelled;
        std::function<void(const std::string& bundleID)> onDrawerToStripCompleted;
        std::function<void(const std::string& bundleID)> onCapsuleStashWillAdd;
        std::function<void(const std::string& folderPath, FolderChipDropZone)> onFolderDragEnded;
    };

    // Timings of the gesture and the flight.
    static constexpr platform::TimeInterval kCandidateFreshness = 2.0;
    static constexpr platform::TimeInterval kArmDelay = 0.034;
    static constexpr platform::TimeInterval kLiftDelay = 0.034;
    static constexpr platform::TimeInterval kReleasePollInterval = 0.08;
    static constexpr double kClickRadius = 8;
    static constexpr double kCandidateOpacity = 0.01;
    static constexpr double kDropZoneScale = 0.82;
    static constexpr double kPressedScale = 0.93;
    static constexpr platform::TimeInterval kLandingBound = 2.0;
    static constexpr platform::TimeInterval kLandingLaunchDelay = 0.034;
    static constexpr platform::TimeInterval kFrameInterval = 1.0 / 60.0;
    static constexpr platform::TimeInterval kCatchUpDuration = 0.12;
    static constexpr platform::TimeInterval kHoverHoldLimit = 3.0;

    DragController(Services services, Stores stores, Providers providers);
    ~DragController() override;

    void setCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }

    // ---- Published state (changed() follows every change)
    const std::optional<DragPayload>& draggingPayload() const { return draggingPayload_; }
    bool isOverDropZone() const { return isOverDropZone_; }
    bool carrierArmed() const { return carrierArmed_; }
    bool carrierLifted() const { return carrierLifted_; }
    const std::optional<DragPayload>& hoverHoldPayload() const { return hoverHoldPayload_; }
    const std::optional<CrossPanelConversion>& conversion() const { return conversion_; }
    const std::optional<StripItem>& convertedRepresentative() const { return convertedRepresentative_; }
    const std::optional<std::string>& convertedChipID() const { return convertedChipID_; }
    int stripClaimGeneration() const { return stripClaimGeneration_; }
    bool stripSlotCollapsed() const { return stripSlotCollapsed_; }
    const std::optional<FolderChipDropZone>& folderDragZone() const { return folderDragZone_; }
    void setFolderDragZone(std::optional<FolderChipDropZone> zone);
    const std::optional<FolderChipDropGeometry>& folderDropGeometry() const { return folderDropGeometry_; }
    void setFolderDropGeometry(std::optional<FolderChipDropGeometry> geometry) {
        folderDropGeometry_ = geometry;
    }
    const std::optional<Landing>& landing() const { return landing_; }

    // ---- Unpublished state views read
    platform::Point globalLocation() const { return globalLocation_; }
    const std::optional<std::string>& activeStripSurfaceID() const { return activeStripSurfaceID_; }
    const std::optional<std::string>& activeStripDisplayUUID() const { return activeStripDisplayUUID_; }
    const std::optional<LandingAnchor>& landingAnchor() const { return landingAnchor_; }
    const std::optional<platform::Rect>& lastKnownSlotAnchor() const { return lastKnownSlotAnchor_; }
    bool hasCandidate() const { return candidate_.has_value(); }
    platform::Rect carrierScreenFrame() const { return carrierScreenFrame_; }
    const CarrierSurfaces& carrierSurfaces() const { return services_.carriers; }
    // The image the carrier shows now.
    const std::optional<CarrierSnapshot>& carrierSnapshot() const { return carrierSnapshot_; }

    // ---- Computed views
    std::optional<DragPayload> inFlightPayload() const;
    std::optional<DragPayload> slotHiddenPayload() const;
    std::optional<std::string> drawerToStripBundleID() const;
    bool hasUnarmedDrag() const { return draggingPayload_ && !carrierArmed_; }
    bool isStripChipOverDropZone() const;
    HoverGate hoverGate() const;
    DrawerCountAdjustment drawerCountAdjustment() const;
    std::optional<DragSource> originSource() const;
    // The starting scale of a landing and the carrier's scale before the folder and pressed looks.
    double baseScale() const;

    // ---- Press, begin, move and release
    void prepareCandidate(const std::string& payloadID, const SnapshotSource& image,
                          const platform::Rect& sourceScreenRect);
    void discardCandidate(const std::string& payloadID);
    void beginDrag(const DragPayload& payload, const std::optional<std::string>& stripSurfaceID,
                   const SnapshotSource& image, platform::Point location, platform::Size grabOffset,
                   const platform::Rect& sourceScreenRect, double scale = 1, double yOffset = 0);
    void handlePointerMove(platform::Point location);
    void endDrag();

    // ---- Cross-panel conversions (each does nothing when its condition fails)
    void convertStripDragToDrawer();
    void revertStripToDrawer();
    void convertMessagingDragToDrawer();
    void revertMessagingToDrawer();
    void convertDrawerDragToStrip();
    void revertDrawerToStrip();
    void convertDrawerDragToMessaging();
    void revertDrawerToMessaging();
    // Undoes the conversion in force and ends the drag without a landing; cancels a landing in every case.
    void revertConversion();
    void replaceCarrierSnapshot(std::optional<CarrierSnapshot> snapshot);
    void setConvertedRepresentative(const std::optional<StripItem>& item,
                                    const std::optional<std::string>& chipID);

    // ---- Anchors and claims
    void setLandingAnchor(LandingAnchorOwner owner, const std::optional<platform::Rect>& rect);
    void claimStripSurface(const std::string& surfaceID, const std::optional<std::string>& displayUUID);
    void collapseStripSlot(const std::string& surfaceID);
    void expandStripSlot(const std::string& surfaceID);
    // Applications dropped from another application fly from the drop to their new place.
    void landExternalDrop(const DragPayload& payload, Landing::Kind kind, const SnapshotSource& image,
                          const platform::Rect& dropRect);

    // ---- Landings
    void cancelLanding();
    // A press on the flying image takes it back: the drag goes on from there. True when it took it back.
    bool regrab(platform::Point location);
    // The flying image's pose now (flight space); none without a running return flight.
    struct Pose {
        platform::Point position;
        double scale = 1;
    };
    std::optional<Pose> flightPose(platform::TimeInterval at) const;
    // Where a press takes the flying image back (screen points): its place now and a frame ago.
    std::optional<platform::Rect> flyingCarrierHitRect() const;
    void endHoverHold();

    // The orchestrator stops: a running conversion is undone and the carriers close.
    void stop();

Q_SIGNALS:
    void changed();
    void pointerMoved(wrenfold::platform::Point location);
    // A released taken-back carrier counts as a click on its item.
    void carrierClicked(const wrenfold::DragPayload& payload);
    void capsuleStashed(const std::string& bundleID);

private:
    struct Candidate {
        std::string payloadID;
        CarrierSnapshot snapshot;
        platform::Rect sourceScreenRect;
        platform::TimeInterval preparedAt = 0;
    };
    struct FlightTimeline {
        platform::TimeInterval beganAt = 0;
        Pose start;
        Pose destination;
        double startOpacity = 1;
        double destinationOpacity = 1;
        platform::TimeInterval duration = 0;
        DragLandingCurve curve;
    };

    platform::TimeInterval now() const;
    // A hand-off of the drag to the hover trace, with the milliseconds since the drag began.
    void traceHandoff(std::string_view what, bool sinceBegan = true) const;
    void publish();
    void setDragging(std::optional<DragPayload> payload);
    void refreshDropZone();
    bool pointerInDropZone() const;
    void scheduleSlotHidden();
    void liftCarrier();
    void updateCarrierVisual();
    void showCarrier();
    // The image's visible catch-up after a jump or a change of scale: it eases over 0.12 s from where it
    // was shown to where the layer now is, instead of jumping there.
    struct CatchUp {
        platform::TimeInterval beganAt = 0;
        platform::Size offset;
        double fromScale = 1;
    };
    void catchUpFrom(const Pose& shown);
    Pose shownPose() const;
    platform::Point pointerPosition() const;
    platform::Point snapped(platform::Point position) const;
    bool activateCarrier(platform::Point screenPoint);
    void installCarrierSnapshot(const CarrierSnapshot& snapshot, const platform::Rect& sourceRect,
                                double scale, double yOffset);
    void retireCarrier();
    void scheduleRetireCarrier();
    void installMonitors();
    FolderChipDropZone folderZone() const;
    bool endsInStash(const DragPayload& payload) const;
    // A dropped chip lands in its slot: one closed while it was carried off the strip opens again.
    void reopenStripSlot(const DragPayload& payload);
    std::optional<Landing> startLanding(const DragPayload& payload, FolderChipDropZone zone, bool mayStash);
    void teardown(std::optional<Landing> landing);
    void resetStripClaim();
    void setLanding(std::optional<Landing> landing);
    void launchLanding();
    void runLandingFlight(const DragLandingFlight& flight, int token);
    void flightFrame(int animation, int token);
    static Pose interpolate(const FlightTimeline& timeline, double progress);
    void startLandingTimer(int token);
    void stopFlight();
    void finishLanding(int token);
    void retargetLanding();
    void startLandingGrab();
    void endLandingGrab();
    void carrierMouse(platform::PointerEventKind kind, platform::Point location);
    void startHoverHold(const DragPayload& payload);
    void stash(const std::string& bundleID);
    // A strip or messaging drag becomes a drawer drag, and back.
    void convertIntoDrawer(DragSource from);
    template <typename Conversion> void revertFromDrawer();
    template <typename T> const T* conversionAs() const {
        return conversion_ ? std::get_if<T>(&*conversion_) : nullptr;
    }

    Services services_;
    Stores stores_;
    Providers providers_;
    Callbacks callbacks_;

    std::optional<DragPayload> draggingPayload_;
    platform::TimeInterval dragBeganAt_ = 0;
    bool isOverDropZone_ = false;
    platform::Point globalLocation_;
    platform::Size grabOffset_;
    platform::Rect carrierScreenFrame_;
    std::optional<Landing> landing_;
    bool carrierArmed_ = false;
    std::optional<DragPayload> hoverHoldPayload_;
    platform::TimerHandle hoverHoldTimer_;
    platform::Point hoverHoldOrigin_;
    platform::TimeInterval hoverHoldStartedAt_ = 0;
    std::optional<LandingAnchor> landingAnchor_;
    platform::TimerHandle landingTimer_;
    bool landingLaunched_ = false;
    platform::TimerHandle landingLaunchTask_;
    int landingAnimation_ = 0;
    int landingToken_ = 0;
    platform::TimeInterval landingDeadline_ = 0;
    std::optional<platform::Point> regrabOrigin_;
    bool regrabPressed_ = false;
    std::optional<CrossPanelConversion> conversion_;
    std::optional<StripItem> convertedRepresentative_;
    std::optional<std::string> convertedChipID_;
    std::optional<std::string> activeStripSurfaceID_;
    std::optional<std::string> originStripSurfaceID_;
    std::optional<std::string> activeStripDisplayUUID_;
    int stripClaimGeneration_ = 0;
    bool stripSlotCollapsed_ = false;
    std::optional<platform::Rect> lastKnownSlotAnchor_;
    std::optional<FolderChipDropZone> folderDragZone_;
    std::optional<FolderChipDropGeometry> folderDropGeometry_;

    bool hasActiveSurface_ = false;
    bool carrierRetiring_ = false;
    platform::TimerHandle retireTimer_;
    std::optional<CarrierSnapshot> carrierSnapshot_;
    std::optional<CarrierSnapshot> originSnapshot_;
    int carrierGeneration_ = 0;
    Pose layer_;
    double layerOpacity_ = 0;
    platform::WorkspaceObservation localMonitor_;
    platform::WorkspaceObservation globalMonitor_;
    platform::TimerHandle pollTimer_;
    std::optional<Candidate> candidate_;
    platform::TimerHandle armTask_;
    platform::TimerHandle liftTimer_;
    bool carrierLifted_ = false;
    std::optional<FlightTimeline> flightTimeline_;
    platform::TimerHandle frameTimer_;
    std::optional<CatchUp> catchUp_;
    platform::TimerHandle catchUpTimer_;
    platform::TimerHandle landingGrabTimer_;
};

} // namespace wrenfold
