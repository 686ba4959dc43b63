#pragma once

#include "dragdrop/CarrierSnapshot.h"
#include "dragdrop/DragPayload.h"
#include "platform/Geometry.h"
#include "strip/StripChip.h"
#include "strip/StripDragState.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QObject;

namespace wrenfold {

namespace platform {
class Clock;
class Environment;
} // namespace platform
class DragController;
class HoverTrace;
class PinnedFolderStore;
class StripPointerInput;
class StripProjectionFeed;
struct StripStores;
struct StripSurface;

// The strip's side of the shared drag controller: window, kept, messaging and pinned-folder chips dragged
// from this strip (reorder, folder zones, claims, the landing slot's anchor), drawer icons that become
// strip or messaging chips over it, the carrier's image and clicks on it. Without a controller chips are
// not dragged. Main thread only.
class StripChipDrags {
public:
    struct Services {
        const platform::Clock& clock;
        const platform::Environment& environment;
        // The shared controller; none: chips are not dragged.
        DragController* drag;
        // Takes the new order of a pinned folder chip dragged along its zone; may be absent.
        PinnedFolderStore* pinnedFolders;
        // The developer's hover trace; may be absent.
        HoverTrace* hoverTrace;
        StripSurface& surface;
        const StripStores& stores;
        const StripProjectionFeed& feed;
        StripPointerInput& pointer;
        // Ends the subscriptions to the controller with it.
        QObject& context;
        // The chip as the strip draws it at rest, for the carrier.
        std::function<std::optional<CarrierSnapshot>(const std::string& entryID)> renderChipSnapshot;
        // A pinned folder's chip starts being dragged: its open pop-up closes at once. True when one closed.
        std::function<bool(const std::string& path)> onFolderDragWillBegin;
        // Renders the strip from the current stores.
        std::function<void()> render;
    };

    explicit StripChipDrags(Services services);
    StripChipDrags(const StripChipDrags&) = delete;
    StripChipDrags& operator=(const StripChipDrags&) = delete;

    // What the strip's projection reads of the drag.
    const StripDragState& dragState() const { return lastDragState_; }
    void pressed(const StripChip& chip, platform::Point stripPoint);
    // True when the move began a drag.
    bool pointerMoved(platform::Point stripPoint);
    // True when the release ended a drag rather than a click.
    bool released();
    // A landing on this strip follows the strip as it moves.
    void reportLandingAnchor();
    // After each render: the carrier follows a converted messaging chip, and a drag whose messaging chip left
    // the strip is undone.
    void projectionRendered();

private:
    void connectDrag();
    // What dragging the chip carries and its slot in the strip's space; none for a chip that is not dragged.
    std::optional<std::pair<DragPayload, platform::Rect>> chipDrag(const StripChip& chip) const;
    std::optional<CarrierSnapshot> chipSnapshot(const std::string& entryID) const;
    void trackDragStripZone();
    void followDragPointer(platform::Point screenPoint);
    void performCarrierClick(const DragPayload& payload);
    void updateDrawerToMessaging(platform::Point screenPoint);
    void updateDrawerToStrip(platform::Point screenPoint);
    void syncCarriedMessagingSnapshot();
    void revertMessagingConversionIfGone();
    void updateConvertedSlot(platform::Point screenPoint);
    // Messaging and folder chips take their new place among their own kind as the pointer passes.
    void reorderDraggedMessagingChip(platform::Point stripPoint);
    void reorderDraggedFolderChip(platform::Point stripPoint);
    void updateFolderDragZone();

    Services services_;
    // Where a chip was pressed (strip space) until it is dragged or released.
    std::optional<platform::Point> dragPressOrigin_;
    // This press became a drag: its release is no click, even when the drag already ended on a monitor's
    // button-up.
    bool pressBecameDrag_ = false;
    StripDragState lastDragState_;
    std::optional<std::string> carriedMessagingChipID_;
    std::vector<std::string> syncedMessagingIDs_;
};

} // namespace wrenfold
