#pragma once

#include "dragdrop/DragController.h"
#include "model/StripOrdering.h"
#include "model/StripProjection.h"
#include "strip/StripFrameBox.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold {

class KeptAppStore;
class MessagingAppStore;

// What a strip decides about the shared drag: the drag state its projection reads, where the dragged chip
// lands, where a dragged chip moves in the order and whether a drawer icon may become a chip. Pure functions
// of the controller's state, the strip's frames and its projection. Chip frames are in the strip's space.
namespace stripdrag {

// How a drawer application may leave the drawer for the strip.
enum class DrawerDragOutMode { reject, releaseToMessaging, unstash, keepPlacement };

// The mode's name in the drag trace.
std::string_view modeName(DrawerDragOutMode mode);

StripDragState dragState(const DragController& drag);

// The carrier's starting scale and downward shift, so that it starts as the chip looks when its drag
// begins: grown by the quiet hover (anchored at the chip's bottom) and, for application chips, pressed.
struct DragStartScale {
    double factor = 1;
    double shift = 0;
    bool operator==(const DragStartScale&) const = default;
};
DragStartScale dragStartScale(const platform::Rect& chipFrame, double stripScale, bool hoveredQuietly,
                              bool pressDown, DragSource source);

// The messaging or folder chip whose slot this strip keeps empty while a drag carries it; none while
// another strip holds the drag.
std::optional<std::string> carriedEntryID(const StripDragState& state, const std::string& stripSurfaceID);

// The entry that keeps its hover look while hovering is suppressed: the landing or just dropped chip's.
std::optional<std::string> hoverExemptEntryID(const DragController::HoverGate& gate);

// The messaging zone in the strip's space: the messaging chips' union, else a 56 pt band at the strip's
// leading edge; none while the strip is not on screen.
std::optional<platform::Rect> messagingZoneRect(const std::vector<std::string>& messagingIDs,
                                                const StripFrameBox& frames);

// The screen rectangle of the dragged or landing item's slot on this strip; none when it has none here.
std::optional<platform::Rect> slotAnchorScreenRect(const DragController& drag, const StripFrameBox& frames);

// A strip-space point of the screen point; none while the strip is not on screen.
std::optional<platform::Point> stripPoint(const StripFrameBox& frames, platform::Point screenPoint);

// The live order with the dragged chip moved before or after the chip under the pointer; none when the
// pointer is over no other chip or nothing would change.
std::optional<std::vector<std::string>> reorderedLiveOrder(const std::vector<std::string>& liveOrder,
                                                           const StripProjection& projection,
                                                           const std::string& draggedID,
                                                           const StripFrameBox::Frames& chipFrames,
                                                           platform::Point point);

// The messaging id the dragged messaging chip moves next to: the first other id whose chip, grown by 6 pt,
// holds the point; with whether it goes after it.
std::optional<std::pair<std::string, bool>>
messagingReorderTarget(const std::vector<std::string>& messagingIDs, const std::string& draggedBundleID,
                       const StripFrameBox::Frames& messagingFrames, platform::Point point);
// The pinned folder path the dragged folder chip moves next to, with whether it goes after it.
std::optional<std::pair<std::string, bool>> folderReorderTarget(const std::string& draggedPath,
                                                                const StripFrameBox::Frames& folderFrames,
                                                                platform::Point point);

// Where the folder zone begins (strip space): the first folder chip, or, with the dragged folder's slot
// collapsed on this strip and no folder chip left, the Trash chip's edge or the strip's end.
std::optional<double> folderZoneMinX(const StripFrameBox& frames, bool slotCollapsedHere, bool showTrash);

DrawerDragOutMode drawerDragOutMode(const std::string& bundleID, const StripProjection& projection,
                                    const MessagingAppStore& messaging, const KeptAppStore& kept,
                                    const std::set<std::string>& runningBundleIDs);

// Whether a drawer icon at the screen point enters the strip (or, once converted, has left it again): a
// small margin to enter and a wider one to leave, so the conversion does not flicker at the edge.
bool drawerDragEnters(const platform::Rect& stripOnScreen, platform::Point point, double panelHeight);
bool drawerDragLeaves(const platform::Rect& stripOnScreen, platform::Point point, double panelHeight);

// Where a chip dragged from the strip is, for its slot: over the strip (the slot opens), well away from it
// (the slot collapses), or in the band between, where the slot stays as it is so it does not flicker.
enum class SlotZone { inside, band, outside };
SlotZone draggedChipSlotZone(const platform::Rect& stripOnScreen, platform::Point point, double panelHeight);

} // namespace stripdrag
} // namespace wrenfold
