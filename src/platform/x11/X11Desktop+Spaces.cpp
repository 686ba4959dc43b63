#include "platform/x11/X11DesktopState.h"
#include "platform/x11/X11SpaceRules.h"

namespace wrenfold::platform {

using x11::WindowFacts;

namespace {
// Our connection has no number of its own; any that is not 0 names it to the callers.
constexpr std::uint32_t kConnectionNumber = 1;
// The collection behaviour that puts a window on every Space.
constexpr int kCanJoinAllSpaces = 1;
} // namespace

std::optional<xcb_window_t> X11Desktop::State::frontWindowShownOf(Pid pid) const {
    for (const auto* facts : windowsOf(pid)) {
        if (!x11::isMinimized(*facts) && x11::isOnDesktop(*facts, currentDesktop))
            return facts->id;
    }
    return std::nullopt;
}

bool X11Desktop::DisplaysService::hasSpaceFunction(SpaceFunction function) const {
    return function == SpaceFunction::mainConnectionID || function == SpaceFunction::copySpacesForWindows ||
           function == SpaceFunction::copyManagedDisplaySpaces;
}

std::optional<std::uint32_t> X11Desktop::DisplaysService::mainConnectionID() {
    return kConnectionNumber;
}

std::optional<PropertyArray>
X11Desktop::DisplaysService::copySpacesForWindows(int, const std::vector<WindowNumber>& windows) {
    // The windows and the desktop count as the events left them, so the answer agrees with the Space changes
    // already told; a window not followed (yet) is asked of the server.
    std::vector<WindowFacts> known;
    std::vector<xcb_window_t> unknown;
    std::optional<std::uint32_t> count;
    {
        std::lock_guard lock(state_.mutex);
        count = state_.desktopCount;
        if (!count)
            return std::nullopt;
        for (const auto number : windows) {
            const auto id = static_cast<xcb_window_t>(number);
            if (const auto* facts = state_.clients.find(id))
                known.push_back(*facts);
            else if (const auto followed = state_.unlisted.find(id);
                     followed != state_.unlisted.end() && followed->second)
                known.push_back(*followed->second);
            else if (number > 0)
                unknown.push_back(id);
        }
    }
    for (const auto window : unknown) {
        if (auto read = state_.followUnlisted(window))
            known.push_back(std::move(*read));
    }
    // A window the server does not know is on no Space it could name.
    if (known.empty() && !windows.empty())
        return std::nullopt;
    PropertyArray ids;
    for (const auto& window : known) {
        for (const auto id : x11::spacesOfWindow(window, *count))
            ids.emplace_back(static_cast<std::int64_t>(id));
    }
    return ids;
}

std::optional<WindowFacts> X11Desktop::State::followUnlisted(xcb_window_t window) {
    {
        std::lock_guard lock(mutex);
        if (const auto followed = unlisted.find(window); followed != unlisted.end() && followed->second)
            return followed->second;
        // Followed before it is watched, so the reader reads it again for any change after the watch.
        unlisted.try_emplace(window);
    }
    connection->watchClient(window);
    auto read = connection->readWindow(window);
    std::lock_guard lock(mutex);
    const auto followed = unlisted.find(window);
    if (!read) {
        // None (any more): nothing to follow.
        if (followed != unlisted.end() && !followed->second)
            unlisted.erase(followed);
        return std::nullopt;
    }
    if (followed == unlisted.end())
        return read; // destroyed meanwhile
    // A reading the reader made meanwhile is as new as this one.
    if (!followed->second)
        followed->second = std::move(read);
    return followed->second;
}

void X11Desktop::State::refreshUnlisted(xcb_window_t window, const std::optional<WindowFacts>& reading,
                                        x11::FactGroups groups) {
    std::lock_guard lock(mutex);
    const auto followed = unlisted.find(window);
    if (followed == unlisted.end() || !reading)
        return; // gone: its DestroyNotify says so
    if (followed->second)
        x11::mergeFacts(*followed->second, *reading, groups);
    else if (groups == x11::FactGroups::all())
        followed->second = reading;
}

std::optional<PropertyArray> X11Desktop::DisplaysService::copyManagedDisplaySpaces() {
    const auto listed = displays();
    std::vector<Rect> frames;
    for (const auto& display : listed)
        frames.push_back(display.frame);
    std::vector<WindowFacts> frontToBack;
    std::optional<std::uint32_t> current;
    std::optional<std::uint32_t> count;
    {
        std::lock_guard lock(state_.mutex);
        current = state_.currentDesktop;
        count = state_.desktopCount;
        for (const auto* facts : state_.clients.ordered()) {
            if (state_.isOwnApplicationWindow(*facts))
                frontToBack.push_back(*facts);
        }
    }
    const auto spaces = x11::displaySpaces(frames, frontToBack, count, current);
    if (!spaces)
        return std::nullopt;
    PropertyArray list;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const auto& display = (*spaces)[i];
        PropertyArray ordered;
        bool currentIsFullScreen = false;
        for (const auto& space : display.spaces) {
            ordered.emplace_back(spacekeys::spaceDictionary(space.id, space.fullScreen));
            if (space.id == display.current)
                currentIsFullScreen = space.fullScreen;
        }
        list.emplace_back(PropertyDictionary{
            {std::string(spacekeys::kDisplayIdentifier), listed[i].uuid},
            {std::string(spacekeys::kSpaces), std::move(ordered)},
            {std::string(spacekeys::kCurrentSpace),
             spacekeys::spaceDictionary(display.current, currentIsFullScreen)},
        });
    }
    return list;
}

void X11Desktop::DisplaysService::setOwnWindowCollectionBehavior(WindowNumber window, int behavior) {
    if (!(behavior & kCanJoinAllSpaces) || window < 1)
        return;
    const auto id = static_cast<xcb_window_t>(window);
    // Only a window of ours: another program's windows are not ours to move.
    const auto facts = state_.connection->readWindow(id);
    if (!facts || facts->pid != state_.ownPid || facts->desktop == x11::kAllDesktops)
        return;
    state_.connection->moveToDesktop(id, x11::kAllDesktops);
}

} // namespace wrenfold::platform
