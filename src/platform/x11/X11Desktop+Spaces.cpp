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
            if (const auto* facts = state_.clients.find(static_cast<xcb_window_t>(number)))
                known.push_back(*facts);
            else if (number > 0)
                unknown.push_back(static_cast<xcb_window_t>(number));
        }
    }
    for (auto& read : state_.connection->readWindows(unknown)) {
        if (read)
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
