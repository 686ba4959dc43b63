#include "platform/x11/X11DesktopState.h"

namespace wrenfold::platform {

using x11::WindowFacts;

namespace {
// GetProcessForPID's answer: no such process (the private route does not exist here).
constexpr std::int32_t kProcessNotFound = -600;
} // namespace

std::optional<std::vector<WindowFacts>> X11Desktop::WindowServerService::capture() {
    // The reader keeps every listed window's facts current from the server's notifications: a window list is
    // answered from them, not with a dozen requests per window on every pass.
    std::lock_guard lock(state_.mutex);
    std::vector<WindowFacts> list;
    list.reserve(state_.stacking.size());
    for (const auto window : state_.stacking) {
        if (const auto it = state_.clients.find(window); it != state_.clients.end())
            list.push_back(it->second);
    }
    return list;
}

std::optional<std::vector<WindowFacts>> X11Desktop::WindowServerService::select(std::uint32_t options,
                                                                                WindowNumber relativeTo) {
    auto ordered = capture();
    if (!ordered)
        return std::nullopt;
    std::optional<std::uint32_t> desktop;
    {
        std::lock_guard lock(state_.mutex);
        desktop = state_.currentDesktop;
    }
    std::vector<windowlist::ListedWindow> listed;
    listed.reserve(ordered->size());
    for (const auto& window : *ordered)
        listed.push_back({window.id, x11::layerOf(window), x11::isOnScreen(window, desktop)});
    std::vector<WindowFacts> list;
    for (const auto i : windowlist::select(listed, options, relativeTo))
        list.push_back(std::move((*ordered)[i]));
    return list;
}

std::optional<std::vector<WindowInfo>>
X11Desktop::WindowServerService::copyWindowInfo(std::uint32_t options, WindowNumber relativeTo) {
    const auto selected = select(options, relativeTo);
    if (!selected)
        return std::nullopt;
    std::lock_guard lock(state_.mutex);
    std::vector<WindowInfo> infos;
    infos.reserve(selected->size());
    for (const auto& window : *selected)
        infos.push_back(x11::windowInfo(window, state_.ownerName(window), state_.currentDesktop));
    return infos;
}

std::optional<std::vector<WindowInfo>> X11Desktop::WindowServerService::copyWindowInfoOfProcess(Pid owner) {
    const auto captured = capture();
    if (!captured)
        return std::nullopt;
    std::lock_guard lock(state_.mutex);
    std::vector<WindowInfo> infos;
    for (const auto& window : *captured) {
        if (window.pid == owner)
            infos.push_back(x11::windowInfo(window, state_.ownerName(window), state_.currentDesktop));
    }
    return infos;
}

std::optional<std::vector<WindowListNumber>>
X11Desktop::WindowServerService::copyWindowNumbers(std::uint32_t options, WindowNumber relativeTo) {
    const auto selected = select(options, relativeTo);
    if (!selected)
        return std::nullopt;
    std::vector<WindowListNumber> numbers;
    numbers.reserve(selected->size());
    for (const auto& window : *selected)
        numbers.push_back({.number = window.id, .layer = x11::layerOf(window)});
    return numbers;
}

std::expected<ProcessSerialNumber, std::int32_t> X11Desktop::WindowServerService::processForPID(Pid) {
    return std::unexpected(kProcessNotFound);
}

} // namespace wrenfold::platform
