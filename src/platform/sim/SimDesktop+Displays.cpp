#include "platform/sim/SimDesktopServices.h"

#include <algorithm>

namespace wrenfold::platform {

namespace {
constexpr std::uint32_t kMainConnection = 0x5A17;
} // namespace

std::vector<Display> SimDesktop::DisplaysService::displays() const {
    std::lock_guard lock(world_.mutex);
    std::vector<Display> list;
    for (const auto& d : world_.displays)
        list.push_back(Display{d.id, d.uuid, d.frame, d.visibleFrame, d.isBuiltin, d.backingScaleFactor});
    return list;
}

bool SimDesktop::DisplaysService::hasSpaceFunction(SpaceFunction function) const {
    std::lock_guard lock(world_.mutex);
    return has(function);
}

std::optional<std::uint32_t> SimDesktop::DisplaysService::mainConnectionID() {
    std::lock_guard lock(world_.mutex);
    if (!has(SpaceFunction::mainConnectionID))
        return std::nullopt;
    return kMainConnection;
}

std::optional<PropertyArray>
SimDesktop::DisplaysService::copySpacesForWindows(int, const std::vector<WindowNumber>& windows) {
    std::lock_guard lock(world_.mutex);
    for (const auto number : windows)
        ++world_.windowSpacesReads[number];
    if (!has(SpaceFunction::copySpacesForWindows))
        return std::nullopt;
    PropertyArray ids;
    for (const auto number : windows) {
        const auto* window = world_.windowByNumber(number);
        if (!window) {
            if (number < 1)
                continue;
            if (const auto own = world_.ownWindowSpaces.find(number); own != world_.ownWindowSpaces.end()) {
                for (const auto id : own->second)
                    ids.emplace_back(static_cast<std::int64_t>(id));
            } else {
                for (const auto& d : world_.displays)
                    for (const auto id : d.spaces)
                        ids.emplace_back(static_cast<std::int64_t>(id));
            }
            continue;
        }
        if (!window->spaces.empty()) {
            for (const auto id : window->spaces)
                ids.emplace_back(static_cast<std::int64_t>(id));
        } else if (window->desc.onAllSpaces) {
            for (const auto& d : world_.displays) {
                for (const auto id : d.spaces)
                    ids.emplace_back(static_cast<std::int64_t>(id));
            }
        }
    }
    return ids;
}

std::optional<PropertyArray> SimDesktop::DisplaysService::copyManagedDisplaySpaces() {
    std::lock_guard lock(world_.mutex);
    if (!has(SpaceFunction::copyManagedDisplaySpaces))
        return std::nullopt;
    PropertyArray list;
    for (const auto& d : world_.displays) {
        PropertyArray ordered;
        for (const auto id : d.spaces)
            ordered.emplace_back(spacekeys::spaceDictionary(id, world_.spaces.at(id).fullscreen));
        list.emplace_back(PropertyDictionary{
            {std::string(spacekeys::kDisplayIdentifier), d.uuid},
            {std::string(spacekeys::kSpaces), std::move(ordered)},
            {std::string(spacekeys::kCurrentSpace),
             spacekeys::spaceDictionary(d.current, world_.spaces.at(d.current).fullscreen)},
        });
    }
    return list;
}

SpaceID SimDesktop::DisplaysService::spaceCreate(int, int) {
    World::ChangeLock lock(world_);
    if (!has(SpaceFunction::spaceCreate))
        return 0;
    const SpaceID id = world_.addSpace(0, false, std::nullopt);
    world_.spaces.at(id).shown = false;
    return id;
}

void SimDesktop::DisplaysService::spaceDestroy(SpaceID space) {
    World::ChangeLock lock(world_);
    if (has(SpaceFunction::spaceDestroy))
        world_.removeSpace(space);
}

void SimDesktop::DisplaysService::spaceSetAbsoluteLevel(SpaceID space, int level) {
    World::ChangeLock lock(world_);
    if (auto* record = world_.space(space); record && has(SpaceFunction::spaceSetAbsoluteLevel)) {
        record->level = level;
    }
}

void SimDesktop::DisplaysService::setShown(const std::vector<SpaceID>& spaces, bool shown) {
    for (const auto id : spaces) {
        if (auto* record = world_.space(id); record && record->display == 0)
            record->shown = shown;
    }
}

void SimDesktop::DisplaysService::showSpaces(const std::vector<SpaceID>& spaces) {
    World::ChangeLock lock(world_);
    if (has(SpaceFunction::showSpaces))
        setShown(spaces, true);
}

void SimDesktop::DisplaysService::hideSpaces(const std::vector<SpaceID>& spaces) {
    World::ChangeLock lock(world_);
    if (has(SpaceFunction::hideSpaces))
        setShown(spaces, false);
}

void SimDesktop::DisplaysService::spaceAddWindowsAndRemoveFromSpaces(SpaceID space,
                                                                     const std::vector<WindowNumber>& windows,
                                                                     int) {
    World::ChangeLock lock(world_);
    if (!has(SpaceFunction::spaceAddWindowsAndRemoveFromSpaces) || !world_.space(space))
        return;
    for (const auto number : windows) {
        if (auto* window = world_.windowByNumber(number))
            window->spaces = {space};
        else if (number > 0)
            world_.ownWindowSpaces[number] = {space};
    }
}

void SimDesktop::DisplaysService::setOwnWindowCollectionBehavior(WindowNumber window, int behavior) {
    constexpr int kCanJoinAllSpaces = 1;
    World::ChangeLock lock(world_);
    const auto own = world_.ownWindowSpaces.find(window);
    if (own == world_.ownWindowSpaces.end() || !(behavior & kCanJoinAllSpaces))
        return;
    // Joining every Space does not take a window out of a Space that belongs to no display.
    const bool inPrivateSpace = std::ranges::any_of(own->second, [this](SpaceID id) {
        const auto* record = world_.space(id);
        return record && record->display == 0;
    });
    if (!inPrivateSpace)
        world_.ownWindowSpaces.erase(own);
}

std::optional<ProcessStartTime> SimDesktop::ProcessesService::startTime(Pid pid) const {
    if (pid < 1)
        return std::nullopt;
    std::lock_guard lock(world_.mutex);
    const auto it = world_.processes.find(pid);
    if (it == world_.processes.end() || !it->second.alive)
        return std::nullopt;
    return it->second.startTime;
}

std::optional<std::int64_t> SimDesktop::ProcessesService::bootTime() const {
    std::lock_guard lock(world_.mutex);
    return world_.bootTime;
}

bool SimDesktop::ProcessesService::isAlive(Pid pid) const {
    if (pid < 1)
        return false;
    std::lock_guard lock(world_.mutex);
    const auto it = world_.processes.find(pid);
    return it != world_.processes.end() && it->second.alive;
}

} // namespace wrenfold::platform
