#include "strip/StripDragBridge.h"

#include "dragdrop/DragController.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"

#include <algorithm>
#include <ranges>

namespace wrenfold::stripdrag {

namespace {
std::optional<StripDragState::Payload> statePayload(const std::optional<DragPayload>& payload) {
    if (!payload)
        return std::nullopt;
    using Source = StripDragState::Payload::Source;
    Source source = Source::strip;
    switch (payload->source) {
    case DragSource::strip:
        source = Source::strip;
        break;
    case DragSource::drawer:
        source = Source::drawer;
        break;
    case DragSource::folder:
        source = Source::folder;
        break;
    case DragSource::messaging:
        source = Source::messaging;
        break;
    }
    return StripDragState::Payload{source, payload->id, payload->bundleID};
}

bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::ranges::find(list, value) != list.end();
}
} // namespace

std::string_view modeName(DrawerDragOutMode mode) {
    switch (mode) {
    case DrawerDragOutMode::reject:
        return "reject";
    case DrawerDragOutMode::releaseToMessaging:
        return "releaseToMessaging";
    case DrawerDragOutMode::unstash:
        return "unstash";
    case DrawerDragOutMode::keepPlacement:
        return "keepPlacement";
    }
    return "reject";
}

StripDragState dragState(const DragController& drag) {
    StripDragState state;
    state.inFlightPayload = statePayload(drag.inFlightPayload());
    state.slotHiddenPayload = statePayload(drag.slotHiddenPayload());
    state.drawerToStripBundleID = drag.drawerToStripBundleID();
    state.convertedChipID = drag.convertedChipID();
    state.stripSlotCollapsed = drag.stripSlotCollapsed();
    state.activeStripSurfaceID = drag.activeStripSurfaceID();
    return state;
}

DragStartScale dragStartScale(const platform::Rect& chipFrame, double stripScale, bool hoveredQuietly,
                              bool pressDown, DragSource source) {
    const double w = chipFrame.width();
    const double h = chipFrame.height();
    const double k = !hoveredQuietly ? 1 : w > 0 ? std::min(1 + 6 * stripScale / w, 1.1) : 1.1;
    if (source == DragSource::folder)
        return {k, h * (k - 1) * 0.5};
    if (source != DragSource::strip && source != DragSource::messaging)
        return {};
    const double p = pressDown ? DragController::kPressedScale : 1;
    return {p * k, h * (k - 1) * 0.5 * p};
}

std::optional<std::string> carriedEntryID(const StripDragState& state, const std::string& stripSurfaceID) {
    const auto& payload = state.slotHiddenPayload;
    if ((state.activeStripSurfaceID && *state.activeStripSurfaceID != stripSurfaceID) || !payload)
        return std::nullopt;
    using Source = StripDragState::Payload::Source;
    if (payload->source == Source::folder)
        return "folder-" + payload->id;
    if (payload->source == Source::messaging)
        return "msg-app-" + payload->bundleID;
    return std::nullopt;
}

std::optional<std::string> hoverExemptEntryID(const DragController::HoverGate& gate) {
    if (!gate.exemptID || !gate.exemptSource)
        return std::nullopt;
    switch (*gate.exemptSource) {
    case DragSource::strip:
        return gate.exemptID;
    case DragSource::folder:
        return "folder-" + *gate.exemptID;
    case DragSource::messaging:
        return "msg-app-" + *gate.exemptID;
    case DragSource::drawer:
        break;
    }
    return std::nullopt;
}

std::optional<platform::Rect> messagingZoneRect(const std::vector<std::string>& messagingIDs,
                                                const StripFrameBox& frames) {
    std::optional<platform::Rect> zone;
    for (const auto& id : messagingIDs) {
        const auto frame = frames.messagingChipFrames.find(id);
        if (frame == frames.messagingChipFrames.end())
            continue;
        const platform::Rect& f = frame->second;
        if (!zone) {
            zone = f.standardized();
            continue;
        }
        const double minX = std::min(zone->minX(), f.minX());
        const double minY = std::min(zone->minY(), f.minY());
        zone = platform::Rect(minX, minY, std::max(zone->maxX(), f.maxX()) - minX,
                              std::max(zone->maxY(), f.maxY()) - minY);
    }
    if (zone)
        return zone;
    if (frames.stripRootScreenRect == platform::Rect())
        return std::nullopt;
    return platform::Rect(0, 0, 56, frames.stripRootScreenRect.height());
}

std::optional<platform::Rect> slotAnchorScreenRect(const DragController& drag, const StripFrameBox& frames) {
    const auto payload = drag.inFlightPayload();
    const platform::Rect& root = frames.stripRootScreenRect;
    if (!payload || root == platform::Rect())
        return std::nullopt;
    const auto find = [](const StripFrameBox::Frames& map,
                         const std::string& key) -> std::optional<platform::Rect> {
        const auto found = map.find(key);
        return found != map.end() ? std::optional(found->second) : std::nullopt;
    };
    std::optional<platform::Rect> frame;
    if (const auto& chip = drag.convertedChipID()) {
        frame = find(frames.chipFrames, *chip);
    } else {
        switch (payload->source) {
        case DragSource::strip:
            frame = find(frames.chipFrames, payload->id);
            break;
        case DragSource::folder:
            frame = find(frames.folderChipFrames, "folder-" + payload->id);
            break;
        case DragSource::messaging:
            frame = find(frames.messagingChipFrames, payload->bundleID);
            break;
        case DragSource::drawer:
            break;
        }
    }
    if (!frame)
        return std::nullopt;
    return platform::Rect(root.minX() + frame->minX(), root.maxY() - frame->maxY(), frame->width(),
                          frame->height());
}

std::optional<platform::Point> stripPoint(const StripFrameBox& frames, platform::Point screenPoint) {
    const platform::Rect& root = frames.stripRootScreenRect;
    if (root == platform::Rect())
        return std::nullopt;
    return platform::Point{screenPoint.x - root.minX(), root.maxY() - screenPoint.y};
}

std::optional<std::vector<std::string>> reorderedLiveOrder(const std::vector<std::string>& liveOrder,
                                                           const StripProjection& projection,
                                                           const std::string& draggedID,
                                                           const StripFrameBox::Frames& chipFrames,
                                                           platform::Point point) {
    const auto target = std::ranges::find_if(chipFrames, [&](const auto& entry) {
        return entry.first != draggedID && entry.second.contains(point);
    });
    if (target == chipFrames.end())
        return std::nullopt;
    const bool after = target->second.midX() < point.x;
    const auto placed =
        StripOrdering::place(liveOrder, projection.liveOrderIDs, projection.appKeyByChipID, {}, {});
    auto moved = StripOrdering::moveChip(placed.order, draggedID, target->first, after);
    if (moved == liveOrder)
        return std::nullopt;
    return moved;
}

std::optional<std::pair<std::string, bool>>
messagingReorderTarget(const std::vector<std::string>& messagingIDs, const std::string& draggedBundleID,
                       const StripFrameBox::Frames& messagingFrames, platform::Point point) {
    for (const auto& id : messagingIDs) {
        const auto frame = messagingFrames.find(id);
        if (id == draggedBundleID || frame == messagingFrames.end())
            continue;
        if (frame->second.insetBy(-6, -6).contains(point))
            return std::pair(id, frame->second.midX() < point.x);
    }
    return std::nullopt;
}

std::optional<std::pair<std::string, bool>> folderReorderTarget(const std::string& draggedPath,
                                                                const StripFrameBox::Frames& folderFrames,
                                                                platform::Point point) {
    constexpr std::string_view kPrefix = "folder-";
    for (const auto& [key, frame] : folderFrames) {
        if (key != std::string(kPrefix) + draggedPath && key.starts_with(kPrefix) && frame.contains(point))
            return std::pair(std::string(key.view().substr(kPrefix.size())), frame.midX() < point.x);
    }
    return std::nullopt;
}

std::optional<double> folderZoneMinX(const StripFrameBox& frames, bool slotCollapsedHere, bool showTrash) {
    if (!frames.folderChipFrames.empty())
        return std::ranges::min(frames.folderChipFrames | std::views::values, {}, &platform::Rect::minX)
            .minX();
    if (!slotCollapsedHere)
        return std::nullopt;
    if (showTrash && frames.trashFrame != platform::Rect())
        return frames.trashFrame.minX();
    return frames.stripRootScreenRect.width();
}

DrawerDragOutMode drawerDragOutMode(const std::string& bundleID, const StripProjection& projection,
                                    const MessagingAppStore& messaging, const KeptAppStore& kept,
                                    const std::set<std::string>& runningBundleIDs) {
    if (bundleID.empty())
        return DrawerDragOutMode::reject;
    const auto normalized = KeptAppStore::normalizedBundleID(bundleID);
    const bool isKept = normalized && kept.contains(*normalized);
    if (contains(messaging.bundleIDs(), bundleID))
        return isKept || runningBundleIDs.contains(bundleID) ? DrawerDragOutMode::releaseToMessaging
                                                             : DrawerDragOutMode::reject;
    if (projection.hasWindowItem(bundleID))
        return DrawerDragOutMode::unstash;
    if (isKept || projection.snapshotBundleIDs->contains(bundleID))
        return DrawerDragOutMode::keepPlacement;
    return DrawerDragOutMode::reject;
}

bool drawerDragEnters(const platform::Rect& r, platform::Point p, double panelHeight) {
    const double w = panelHeight + 8;
    return r.minX() - 8 <= p.x && p.x <= r.maxX() + w && r.minY() - 8 <= p.y && p.y <= r.maxY() + 16;
}

bool drawerDragLeaves(const platform::Rect& r, platform::Point p, double panelHeight) {
    const double w = panelHeight + 8;
    return p.x < r.minX() - 24 || p.x > r.maxX() + w + 16 || p.y < r.minY() - 24 || p.y > r.maxY() + 40;
}

SlotZone draggedChipSlotZone(const platform::Rect& r, platform::Point p, double panelHeight) {
    // The strip's trailing end leaves room for the capsule beside it.
    const double trailing = r.maxX() + panelHeight;
    if (r.minX() - 8 <= p.x && p.x <= trailing + 8 && r.minY() - 8 <= p.y && p.y <= r.maxY())
        return SlotZone::inside;
    if (p.x < r.minX() - 24 || p.x > trailing + 24 || p.y < r.minY() - 24 || p.y > r.maxY() + 6)
        return SlotZone::outside;
    return SlotZone::band;
}

} // namespace wrenfold::stripdrag
