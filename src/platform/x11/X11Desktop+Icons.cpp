#include "platform/x11/X11DesktopState.h"

#include <algorithm>

namespace wrenfold::platform {

void X11Desktop::State::readChangedIcons(const x11::X11EventReader::Batch& events) {
    const xcb_atom_t netWmIcon = connection->ewmh()._NET_WM_ICON;
    std::vector<xcb_window_t> changed;
    for (const auto& event : events) {
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            continue;
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if ((e->atom == netWmIcon || e->atom == XCB_ATOM_WM_HINTS) &&
            std::ranges::binary_search(readerListed, e->window) &&
            std::ranges::find(changed, e->window) == changed.end())
            changed.push_back(e->window);
    }
    readIcons(changed);
}

void X11Desktop::State::readIcons(const std::vector<xcb_window_t>& windows) {
    for (const auto window : windows) {
        auto icon = x11::readWindowIcon(connection->xcb(), connection->ewmh()._NET_WM_ICON, window);
        icons.set(window, std::move(icon));
    }
}

std::optional<QImage> X11Desktop::State::applicationIcon(std::string_view bundleIdentifier) const {
    std::lock_guard lock(mutex);
    for (const auto& [pid, app] : applications) {
        if (app.info.bundleIdentifier != bundleIdentifier)
            continue;
        // Its own windows' icons: another process's dialog counted in it draws its own program's.
        for (const auto* facts : windowsOf(pid))
            if (auto icon = facts->pid == pid ? icons.icon(facts->id) : std::nullopt)
                return icon;
    }
    return std::nullopt;
}

std::optional<QImage> X11Desktop::applicationIcon(std::string_view bundleIdentifier) const {
    return state_->applicationIcon(bundleIdentifier);
}

} // namespace wrenfold::platform
