#include "strip/StripChip.h"

#include <algorithm>

namespace wrenfold {

namespace {

std::optional<std::string> valueFor(const std::map<std::string, std::string>& map, const std::string& key) {
    const auto it = map.find(key);
    return it == map.end() ? std::nullopt : std::optional(it->second);
}

StripChip windowChip(const StripEntry& entry, const StripItem& item, const StripProjection& projection,
                     const StripChipContext& context, bool iconOnly, StripItem* recycled) {
    const std::string label =
        iconOnly ? item.title : valueFor(projection.labelTitleByChipID, item.id).value_or(item.title);
    const bool messaging =
        item.bundleIdentifier && std::ranges::find(context.messagingBundleIDs, *item.bundleIdentifier) !=
                                     context.messagingBundleIDs.end();
    std::optional<std::string> badge;
    if (const auto* app = entry.as<StripEntry::MessagingApp>()) {
        badge = valueFor(context.badgesByBundleID, app->bundleID);
    } else if (item.bundleIdentifier &&
               valueFor(projection.badgeEntryIDByBundle, *item.bundleIdentifier) == item.id) {
        badge = valueFor(context.badgesByBundleID, *item.bundleIdentifier);
    }
    StripChip chip;
    chip.kind = StripChip::Kind::window;
    chip.entryID = entry.id();
    chip.window =
        WindowChipPresentation::make({.item = item,
                                      .labelTitle = label,
                                      .scale = context.scale,
                                      .iconOnly = iconOnly,
                                      .isMessagingApp = messaging,
                                      .isFrontWindow = projection.frontWindowChipIDs.contains(item.id),
                                      .showRunningDot = true,
                                      .badgeText = badge,
                                      .measuredLabelWidth = context.measureLabel(label),
                                      .optimisticStates = context.optimisticStates,
                                      .recycled = recycled});
    chip.slotHidden = !iconOnly && projection.draggingID == item.id;
    return chip;
}

StripChip launcherChip(const StripEntry& entry, const std::string& bundleID,
                       const StripProjection& projection, const StripChipContext& context) {
    StripChip chip;
    chip.kind = StripChip::Kind::launcher;
    chip.entryID = entry.id();
    chip.bundleID = bundleID;
    chip.isRunning = context.runningBundleIDs.contains(bundleID);
    chip.isLaunching = context.launchingBundleIDs.contains(bundleID);
    // A kept chip carries the badge only when it is its application's first chip here.
    if (entry.is<StripEntry::MessagingApp>() ||
        valueFor(projection.badgeEntryIDByBundle, bundleID) == chip.entryID) {
        chip.badgeText = valueFor(context.badgesByBundleID, bundleID);
    }
    chip.slotHidden = projection.draggingID == chip.entryID;
    return chip;
}

} // namespace

double StripChip::width(double scale) const {
    switch (kind) {
    case Kind::window:
        return window->width();
    case Kind::divider:
        return 1 + 8 * scale;
    case Kind::launcher:
    case Kind::pinnedFolder:
    case Kind::shelf:
    case Kind::trash:
    case Kind::dropGhost:
        break;
    }
    return 40 * scale;
}

std::vector<StripChip> buildStripChips(const StripProjection& projection, const StripChipContext& context) {
    std::vector<StripChip> chips;
    chips.reserve(projection.entries.size());
    for (const StripEntry& entry : projection.entries) {
        StripItem* recycled = nullptr;
        if (context.previous && chips.size() < context.previous->size()) {
            // Only from the same chip, so that a chip leaving keeps what it shows.
            auto& before = (*context.previous)[chips.size()];
            if (before.window && before.entryID == entry.id()) {
                recycled = &before.window->item;
            }
        }
        if (const StripItem* item = entry.windowItem()) {
            chips.push_back(windowChip(entry, *item, projection, context, false, recycled));
        } else if (const auto* app = entry.as<StripEntry::MessagingApp>()) {
            chips.push_back(app->mainWindow
                                ? windowChip(entry, *app->mainWindow, projection, context, true, recycled)
                                : launcherChip(entry, app->bundleID, projection, context));
        } else if (const auto* kept = entry.as<StripEntry::KeptApp>()) {
            chips.push_back(launcherChip(entry, kept->bundleID, projection, context));
        } else {
            StripChip chip;
            chip.entryID = entry.id();
            chip.kind = entry.is<StripEntry::PinnedFolder>()        ? StripChip::Kind::pinnedFolder
                        : entry.is<StripEntry::Shelf>()             ? StripChip::Kind::shelf
                        : entry.is<StripEntry::Trash>()             ? StripChip::Kind::trash
                        : entry.is<StripEntry::ExternalDropGhost>() ? StripChip::Kind::dropGhost
                                                                    : StripChip::Kind::divider;
            chips.push_back(std::move(chip));
        }
        if (chips.back().entryID == context.carriedEntryID)
            chips.back().slotHidden = true;
    }
    return chips;
}

} // namespace wrenfold
