#include "strip/StripChip.h"

#include "model/PlaceKeepingLookup.h"

#include <algorithm>
#include <type_traits>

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
    const auto* owner = valueFor(*projection.badgeEntryIDByBundle, bundleID);
    return owner && *owner == entryID;
}

// The chips' labels, with the last application's at hand: the strip order keeps an application's chips
// together, so most chips find their application's labels without a search.
class ChipLabels {
public:
    explicit ChipLabels(const StripLabelTable& table) : table_(table) {}

    const std::string* find(const StripItem& item) {
        const std::string_view app = StripLabelTable::appKey(item);
        if (!searched_ || app != app_) {
            labels_ = table_.labels(app);
            app_ = app;
            searched_ = true;
        }
        if (!labels_) {
            return nullptr;
        }
        const auto label = labels_->find(item.id);
        return label == labels_->end() ? nullptr : &label->second;
    }

private:
    const StripLabelTable& table_;
    // A view of the last chip's application key, which the projection's items hold.
    std::string_view app_;
    const StripLabelTable::Labels* labels_ = nullptr;
    bool searched_ = false;
};

// Builds a value in place where it is emplaced, instead of moving a finished one in.
template <class Make> struct InPlace {
    Make make;
    operator std::invoke_result_t<const Make&>() const { return make(); }
};
template <class Make> InPlace(Make) -> InPlace<Make>;

void fillWindowChip(StripChip& chip, const StripEntry& entry, const std::shared_ptr<const StripItem>& shared,
                    const StripProjection& projection, const StripChipContext& context, bool iconOnly,
                    WindowChipPresentation* earlier, ChipLabels& labels) {
    const StripItem& item = *shared;
    const std::string* shortened = iconOnly ? nullptr : labels.find(item);
    const std::string& label = shortened ? *shortened : item.title;
    const double measured = earlier && earlier->scale == context.scale && earlier->labelTitle == label
                                ? earlier->measuredLabelWidth
                                : context.measureLabel(label);
    const bool messaging = item.bundleIdentifier &&
                           std::ranges::find(context.messagingBundleIDs, item.bundleIdentifier->str()) !=
                               context.messagingBundleIDs.end();
    std::optional<std::string> badge;
    if (const auto* app = entry.as<StripEntry::MessagingApp>()) {
        badge = badgeFor(context, app->bundleID);
    } else if (item.bundleIdentifier && ownsBadge(projection, *item.bundleIdentifier, item.id)) {
        badge = badgeFor(context, *item.bundleIdentifier);
    }
    chip.kind = StripChip::Kind::window;
    chip.window.emplace(InPlace{[&] {
        return WindowChipPresentation::make({.item = SharedStripItem(shared),
                                             .labelTitle = label,
                                             .scale = context.scale,
                                             .iconOnly = iconOnly,
                                             .isMessagingApp = messaging,
                                             .isFrontWindow = projection.frontWindowChipIDs.contains(item.id),
                                             .showRunningDot = true,
                                             .badgeText = std::move(badge),
                                             .measuredLabelWidth = measured,
                                             .optimisticStates = context.optimisticStates});
    }});
    chip.showsWindowListInMenu = iconOnly || item.isAppLevelFallback;
    chip.slotHidden = !iconOnly && projection.draggingID == item.id;
}

void fillLauncherChip(StripChip& chip, const StripEntry& entry, const std::string& bundleID,
                      const StripProjection& projection, const StripChipContext& context) {
    chip.kind = StripChip::Kind::launcher;
    chip.bundleID = bundleID;
    chip.isRunning = context.runningBundleIDs.contains(bundleID);
    chip.isLaunching = context.launchingBundleIDs.contains(bundleID);
    // A kept chip carries the badge only when it is its application's first chip here.
    if (entry.is<StripEntry::MessagingApp>() || ownsBadge(projection, bundleID, chip.entryID)) {
        chip.badgeText = badgeFor(context, bundleID);
    }
    chip.slotHidden = projection.draggingID == chip.entryID;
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

std::vector<StripChip> buildStripChips(const StripProjection& projection, const StripChipContext& context,
                                       std::vector<StripChip> storage) {
    auto chips = std::move(storage);
    chips.clear();
    if (context.redrawn)
        context.redrawn->clear();
    if (context.earlier)
        context.earlier->clear();
    // Room to spare when it grows, so that a strip gaining chips keeps its memory: only the pages the chips
    // reach are ever touched, so the room costs address space, not memory.
    if (const auto count = projection.entries.size(); chips.capacity() < count)
        chips.reserve(count + count / 2);
    // Only from the same chip, so that a chip leaving keeps what it shows; chips after one that came or went
    // are found in their new places.
    PlaceKeepingLookup earlierChips(
        context.previous ? std::span(*context.previous) : std::span<StripChip>(),
        [](const StripChip& chip) -> const platform::SharedText& { return chip.entryID; });
    ChipLabels labels(projection.labelTitles);
    for (const StripEntry& entry : projection.entries) {
        // Each chip is made where it stays: a chip is large, and thousands of moves add up.
        StripChip& chip = chips.emplace_back();
        chip.entryID = entry.id();
        StripChip* before = earlierChips.find(chip.entryID);
        WindowChipPresentation* earlier = before && before->window ? &*before->window : nullptr;
        if (const auto* window = entry.as<StripEntry::Window>()) {
            fillWindowChip(chip, entry, window->item, projection, context, false, earlier, labels);
        } else if (const auto* app = entry.as<StripEntry::MessagingApp>()) {
            if (app->mainWindow) {
                fillWindowChip(chip, entry, app->mainWindow, projection, context, true, earlier, labels);
            } else {
                fillLauncherChip(chip, entry, app->bundleID, projection, context);
            }
        } else if (const auto* kept = entry.as<StripEntry::KeptApp>()) {
            fillLauncherChip(chip, entry, kept->bundleID, projection, context);
        } else {
            chip.kind = entry.is<StripEntry::PinnedFolder>()        ? StripChip::Kind::pinnedFolder
                        : entry.is<StripEntry::Shelf>()             ? StripChip::Kind::shelf
                        : entry.is<StripEntry::Trash>()             ? StripChip::Kind::trash
                        : entry.is<StripEntry::ExternalDropGhost>() ? StripChip::Kind::dropGhost
                                                                    : StripChip::Kind::divider;
        }
        if (chip.entryID == context.carriedEntryID)
            chip.slotHidden = true;
        if (context.redrawn)
            context.redrawn->push_back(!before || chip != *before);
        if (context.earlier)
            context.earlier->push_back(before);
    }
    return chips;
}

bool sameChipIDs(const std::vector<StripChip>& a, const std::vector<StripChip>& b) {
    return std::ranges::equal(a, b, {}, &StripChip::entryID, &StripChip::entryID);
}

} // namespace wrenfold
