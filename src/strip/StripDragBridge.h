#pragma once

#include "model/StripOrdering.h"
#include "model/StripProjection.h"
#include "strip/StripFrameBox.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

class DragController;
class KeptAppStore;
class MessagingAppStore;

// What a strip decides about the shared drag: the drag state its projection reads, where the dragged chip
// lands, where a dragged chip moves in the order and whether a drawer icon may become a chip. Pure functions
// of the controller's state, the strip's frames and its projection. Chip frames are in the strip's space.
namespace stripdrag {

// How a drawer application may leave the drawer for the strip.
enum class DrawerDragOutMode { reject, releaseToMessaging, unstash, keepPlacement };

StripDragState dragState(const DragController& drag);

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

DrawerDragOutMode drawerDragOutMode(const std::string& bundleID, const StripProjection& projection,
                                    const MessagingAppStore& messaging, const KeptAppStore& kept,
                                    const std::set<std::string>& runningBundleIDs);

// Whether a drawer icon at the screen point enters the strip (or, once converted, has left it again): a
// small margin to enter and a wider one to leave, so the conversion does not flicker at the edge.
bool drawerDragEnters(const platform::Rect& stripOnScreen, platform::Point point, double panelHeight);
bool drawerDragLeaves(const platform::Rect& stripOnScreen, platform::Point point, double panelHeight);

} // namespace stripdrag
} // namespace wrenfold
