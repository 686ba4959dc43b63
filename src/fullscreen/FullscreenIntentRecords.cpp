#include "fullscreen/FullscreenIntentRecords.h"

#include <algorithm>
#include <array>

namespace wrenfold {

namespace {

// Both enumerations are built from their raw strings through one two-entry table.
template <typename Enum>
std::optional<Enum> fromRaw(std::string_view raw, const std::array<std::string_view, 2>& table) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == raw)
            return static_cast<Enum>(i);
    return std::nullopt;
}

constexpr std::array<std::string_view, 2> kSources{"greenButton", "keyboardShortcut"};
constexpr std::array<std::string_view, 2> kDirections{"left", "right"};

} // namespace

std::string_view rawValue(FullscreenIntentSource source) {
    return kSources[static_cast<std::size_t>(source)];
}

std::optional<FullscreenIntentSource> fullscreenIntentSource(std::string_view raw) {
    return fromRaw<FullscreenIntentSource>(raw, kSources);
}

std::string_view rawValue(SpaceSwitchDirection direction) {
    return kDirections[static_cast<std::size_t>(direction)];
}

std::optional<SpaceSwitchDirection> spaceSwitchDirection(std::string_view raw) {
    return fromRaw<SpaceSwitchDirection>(raw, kDirections);
}

bool SpaceLayoutSnapshot::switchEntersFullscreenSpace(SpaceSwitchDirection direction) const {
    if (fullscreenSpaceIDs.contains(currentSpaceID))
        return false;
    const auto it = std::ranges::find(orderedSpaceIDs, currentSpaceID);
    if (it == orderedSpaceIDs.end())
        return false;
    const auto index = static_cast<std::ptrdiff_t>(it - orderedSpaceIDs.begin());
    const auto neighbour = index + (direction == SpaceSwitchDirection::right ? 1 : -1);
    if (neighbour < 0 || neighbour >= static_cast<std::ptrdiff_t>(orderedSpaceIDs.size()))
        return false;
    return fullscreenSpaceIDs.contains(orderedSpaceIDs[static_cast<std::size_t>(neighbour)]);
}

bool SpaceLayoutDirectory::canEnterFullscreenSpace() const {
    return std::ranges::any_of(entries, [](const Entry& e) {
        return e.layout.switchEntersFullscreenSpace(SpaceSwitchDirection::left) ||
               e.layout.switchEntersFullscreenSpace(SpaceSwitchDirection::right);
    });
}

std::vector<SpaceLayoutDirectory::Entry>
SpaceLayoutDirectory::entriesEnteringFullscreenSpace(SpaceSwitchDirection direction) const {
    std::vector<Entry> matching;
    for (const auto& e : entries)
        if (e.layout.switchEntersFullscreenSpace(direction))
            matching.push_back(e);
    return matching;
}

std::optional<SpaceLayoutDirectory::Entry> SpaceLayoutDirectory::target(SpaceSwitchDirection direction,
                                                                        platform::Point near) const {
    const auto matching = entriesEnteringFullscreenSpace(direction);
    if (matching.empty())
        return std::nullopt;
    if (matching.size() == 1)
        return matching.front();
    for (const auto& e : matching)
        if (e.appKitFrame.contains(near))
            return e;
    return matching.front();
}

std::optional<SpaceLayoutDirectory::Entry> SpaceLayoutDirectory::entry(platform::Point containing) const {
    for (const auto& e : entries)
        if (e.appKitFrame.contains(containing))
            return e;
    return std::nullopt;
}

std::optional<SpaceLayoutDirectory::Entry> SpaceLayoutDirectory::entry(std::string_view displayUUID) const {
    for (const auto& e : entries)
        if (e.displayUUID == displayUUID)
            return e;
    return std::nullopt;
}

std::optional<std::uint64_t> FullscreenIntentRefreshCoalescer::begin() {
    if (activeToken) {
        needsTrailingRefresh = true;
        return std::nullopt;
    }
    activeToken = ++nextToken;
    return activeToken;
}

std::optional<std::uint64_t> FullscreenIntentRefreshCoalescer::finish(std::uint64_t) {
    if (needsTrailingRefresh) {
        needsTrailingRefresh = false;
        activeToken = ++nextToken;
        return activeToken;
    }
    activeToken.reset();
    return std::nullopt;
}

void FullscreenIntentRefreshCoalescer::reset() {
    activeToken.reset();
    needsTrailingRefresh = false;
}

bool FullscreenIntentHandoffGate::beginExecution() {
    const std::lock_guard lock(mutex_);
    if (state_ != State::pending)
        return false;
    state_ = State::executing;
    return true;
}

void FullscreenIntentHandoffGate::finishExecution() {
    const std::lock_guard lock(mutex_);
    if (state_ == State::executing)
        state_ = State::completed;
}

bool FullscreenIntentHandoffGate::cancelIfPending() {
    const std::lock_guard lock(mutex_);
    if (state_ != State::pending)
        return false;
    state_ = State::cancelled;
    return true;
}

FullscreenIntentHandoffGate::State FullscreenIntentHandoffGate::state() const {
    const std::lock_guard lock(mutex_);
    return state_;
}

} // namespace wrenfold
