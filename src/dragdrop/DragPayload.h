#pragma once

#include "model/StripItem.h"
#include "stores/AppMembershipTypes.h"

#include <optional>
#include <string>

namespace wrenfold {

// The kind of image that rides the carrier.
enum class DragVisualKind { stripChip, drawerIcon, folderChip, keptAppIcon, messagingIcon };

// What one drag carries. A cross-panel conversion replaces the payload by one of the panel it is over.
struct DragPayload {
    // The panel the item belongs to now.
    DragSource source = DragSource::strip;
    // The strip entry or drawer cell it came from; a converted payload uses the bundle identifier.
    std::string id;
    std::string bundleID;
    // The chip's window record; none for kept applications and messaging-drawer conversions.
    std::optional<StripItem> item;
    DragVisualKind visualKind = DragVisualKind::stripChip;
    // Only such an item may leave its panel: drop zones are tested and conversions allowed.
    bool canExternalDrop = false;

    bool operator==(const DragPayload&) const = default;
};

} // namespace wrenfold
