#include "strip/StripChip.h"

#include "model/PlaceKeepingLookup.h"

#include <algorithm>

namespace wrenfold {

namespace {

// The value under `key`, if any, without copying it.
template <class Map, class Key> const typename Map::mapped_type* valueFor(const Map& map, const Key& key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

std::optional<std::string> badgeFor(const StripChipContext& context, const std::string& bundleID) {
    const auto* badge = valueFor(context.badgesByBundleID, bundleID);
    return badge ? std::optional(*badge) : std::nullopt;
}

bool ownsBadge(const StripProjection& projection, const std::string& bundleID, const std::string& entryID) {
    const auto* owner = valueFor(projection.badgeEntryIDByBundle, bundleID);
    return owner && *owner == entryID;
}

StripChip windowChip(std::string entryID, const StripEntry& entry, const StripItem& item,
                     const StripProjection& projection, const StripChipContext& context, bool iconOnly,
                     StripItem* recycled) {
    const std::string* shortened = iconOnly ? nullptr : valueFor(projection.labelTitleByChipID, item.id);
    const std::string& label = shortened ? *shortened : item.title;
    const bool messaging =
        item.bundleIdentifier && std::ranges::find(context.messagingBundleIDs, *item.bundleIdentifier) !=
                                     context.messagingBundleIDs.end();
    std::optional<std::string> badge;
    if (const auto* app = entry.as<StripEntry::MessagingApp>()) {
        badge = badgeFor(context, app->bundleID);
    } else if (item.bundleIdentifier && ownsBadge(projection, *item.bundleIdentifier, item.id)) {
        badge = badgeFor(context, *item.bundleIdentifier);
    }
    StripChip chip;
    chip.kind = StripChip::Kind::window;
    chip.entryID = std::move(entryID);
    chip.window =
        WindowChipPresentation::make({.item = item,
                                      .labelTitle = label,
                                      .scale = context.scale,
                                      .iconOnly = iconOnly,
                                      .isMessagingApp = messaging,
                                      .isFrontWindow = projection.frontWindowChipIDs.contains(item.id),
                                      .showRunningDot = true,
                                      .badgeText = std::move(badge),
                                      .measuredLabelWidth = context.measureLabel(label),
                                      .optimisticStates = context.optimisticStates,
                                      .recycled = recycled});
    chip.slotHidden = !iconOnly && projection.draggingID == item.id;
    return chip;
}

StripChip launcherChip(std::string entryID, const StripEntry& entry, const std::string& bundleID,
                       const StripProjection& projection, const StripChipContext& context) {
    StripChip chip;
    chip.kind = StripChip::Kind::launcher;
    chip.entryID = std::move(entryID);
    chip.bundleID = bundleID;
    chip.isRunning = context.runningBundleIDs.contains(bundleID);
    chip.isLaunching = context.launchingBundleIDs.contains(bundleID);
    // A kept chip carries the badge only when it is its application's first chip here.
    if (entry.is<StripEntry::MessagingApp>() || ownsBadge(projection, bundleID, chip.entryID)) {
        chip.badgeText = badgeFor(context, bundleID);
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
    // Only from the same chip, so that a chip leaving keeps what it shows; chips after one that came or went
    // are found in their new places.
    PlaceKeepingLookup earlierChips(context.previous ? std::span(*context.previous) : std::span<StripChip>(),
                                    [](const StripChip& chip) -> const std::string& { return chip.entryID; });
    for (const StripEntry& entry : projection.entries) {
        std::string id = entry.id();
        StripItem* recycled = nullptr;
        if (StripChip* before = earlierChips.find(id); before && before->window) {
            recycled = &before->window->item;
        }
        if (const StripItem* item = entry.windowItem()) {
            chips.push_back(windowChip(std::move(id), entry, *item, projection, context, false, recycled));
        } else if (const auto* app = entry.as<StripEntry::MessagingApp>()) {
            chips.push_back(
                app->mainWindow
                    ? windowChip(std::move(id), entry, *app->mainWindow, projection, context, true, recycled)
                    : launcherChip(std::move(id), entry, app->bundleID, projection, context));
        } else if (const auto* kept = entry.as<StripEntry::KeptApp>()) {
            chips.push_back(launcherChip(std::move(id), entry, kept->bundleID, projection, context));
        } else {
            StripChip chip;
            chip.entryID = std::move(id);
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
