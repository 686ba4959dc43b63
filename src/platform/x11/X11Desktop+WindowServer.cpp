#include "platform/x11/X11DesktopState.h"

namespace wrenfold::platform {

using x11::WindowFacts;

namespace {
// GetProcessForPID's answer: no such process (the private route does not exist here).
constexpr std::int32_t kProcessNotFound = -600;
} // namespace

// The reader keeps every listed window's facts current from the server's notifications: a window list is
// answered from them, not with a dozen requests per window on every pass. The lists are made under the lock
// from the facts in place, so a poll that wants only numbers copies no window's facts.
std::vector<const WindowFacts*> X11Desktop::WindowServerService::select(std::uint32_t options,
                                                                        WindowNumber relativeTo) const {
    const auto all = state_.clients.ordered();
    std::vector<windowlist::ListedWindow> listed;
    listed.reserve(all.size());
    for (const auto* window : all)
        listed.push_back(
            {window->id, x11::layerOf(*window), x11::isOnScreen(*window, state_.currentDesktop)});
    std::vector<const WindowFacts*> list;
    for (const auto i : windowlist::select(listed, options, relativeTo))
        list.push_back(all[i]);
    return list;
}

std::optional<std::vector<WindowListEntry>>
X11Desktop::WindowServerService::copyWindowList(std::uint32_t options, WindowNumber relativeTo) {
    std::lock_guard lock(state_.mutex);
    const auto selected = select(options, relativeTo);
    std::vector<WindowListEntry> entries;
    entries.reserve(selected.size());
    for (const auto* window : selected)
        entries.push_back(state_.listEntry(*window));
    return entries;
}

std::optional<std::vector<WindowListEntry>>
X11Desktop::WindowServerService::copyWindowListOfProcess(Pid owner) {
    std::lock_guard lock(state_.mutex);
    std::vector<WindowListEntry> entries;
    for (const auto* window : state_.clients.listedOfApplication(owner))
        entries.push_back(state_.listEntry(*window, owner));
    return entries;
}

std::optional<ProcessWindowListChanges>
X11Desktop::WindowServerService::windowListOfProcessChangedSince(Pid owner, std::uint64_t since) {
    std::lock_guard lock(state_.mutex);
    if (state_.everyApplicationChanged > since || state_.goneWindowsForgottenThrough > since)
        return std::nullopt;
    ProcessWindowListChanges changes;
    for (auto at = state_.goneWindows.upper_bound(since); at != state_.goneWindows.end(); ++at)
        changes.changed.push_back(at->second);
    for (auto at = state_.windowChanges.upper_bound(since); at != state_.windowChanges.end(); ++at) {
        changes.changed.push_back(at->second);
        if (const auto* facts = state_.clients.findIn(owner, at->second);
            facts && state_.clients.isListed(at->second))
            changes.entries.push_back(state_.listEntry(*facts, owner));
    }
    return changes;
}

std::optional<std::vector<WindowListNumber>>
X11Desktop::WindowServerService::copyWindowNumbers(std::uint32_t options, WindowNumber relativeTo) {
    std::lock_guard lock(state_.mutex);
    const auto selected = select(options, relativeTo);
    std::vector<WindowListNumber> numbers;
    numbers.reserve(selected.size());
    for (const auto* window : selected)
        numbers.push_back({.number = window->id, .layer = x11::layerOf(*window)});
    return numbers;
}

std::expected<ProcessSerialNumber, std::int32_t> X11Desktop::WindowServerService::processForPID(Pid) {
    return std::unexpected(kProcessNotFound);
}

} // namespace wrenfold::platform
