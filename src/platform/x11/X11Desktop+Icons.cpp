#include "platform/x11/X11DesktopState.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace wrenfold::platform {

std::vector<xcb_window_t> X11Desktop::State::readChangedIcons(const x11::X11EventReader::Batch& events) {
    const xcb_atom_t netWmIcon = connection->ewmh()._NET_WM_ICON;
    const auto now = std::chrono::steady_clock::now();
    std::vector<xcb_window_t> ownIcons; // read now
    std::vector<xcb_window_t> ownIconsChanged;
    std::vector<xcb_window_t> hints;
    const auto isListed = [this](xcb_window_t window) {
        return std::ranges::binary_search(readerListed, window);
    };
    const auto add = [](std::vector<xcb_window_t>& list, xcb_window_t window) {
        if (std::ranges::find(list, window) == list.end())
            list.push_back(window);
    };
    for (const auto& event : events) {
        const auto type = event->response_type & 0x7F;
        if (type == XCB_CLIENT_MESSAGE &&
            reinterpret_cast<const xcb_client_message_event_t*>(event.get())->type ==
                connection->atoms().iconsDue)
            iconsDueAsked = false;
        if (type != XCB_PROPERTY_NOTIFY)
            continue;
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if (!isListed(e->window))
            continue;
        if (e->atom == netWmIcon) {
            add(ownIconsChanged, e->window);
            if (iconSettling.changed(e->window, now))
                add(ownIcons, e->window);
        } else if (e->atom == XCB_ATOM_WM_HINTS) {
            add(hints, e->window);
        }
    }
    // Those whose icons have now been quiet long enough.
    for (const auto window : iconSettling.takeDue(now)) {
        if (isListed(window))
            add(ownIcons, window);
    }
    askForIconsDue(now);
    readIcons(ownIcons);
    std::vector<xcb_window_t> changed = ownIcons;
    for (const auto window : hints) {
        // Its _NET_WM_ICON read with the hints, now or once it settles.
        if (std::ranges::find(ownIconsChanged, window) != ownIconsChanged.end() ||
            std::ranges::find(ownIcons, window) != ownIcons.end())
            continue;
        // The hints change for urgency and focus far more often than for the icon.
        const xcb_pixmap_t pixmap = x11::hintsIconPixmap(connection->xcb(), window);
        auto& known = readerHintsPixmaps[window];
        if (pixmap == known)
            continue;
        known = pixmap;
        iconSettling.readOtherwise(window, now);
        // An icon pixmap named once the window shows is newer than its _NET_WM_ICON, which the window manager
        // may have filled with a stand-in of its own for a window that had no icon yet.
        icons.set(window, pixmap != XCB_NONE ? x11::readHintsIcon(connection->xcb(), window)
                                             : x11::readWindowIcon(connection->xcb(), netWmIcon, window));
        changed.push_back(window);
    }
    return changed;
}

void X11Desktop::State::askForIconsDue(x11::X11IconSettling::Time now) {
    const auto due = iconSettling.nextDue();
    if (!due || std::exchange(iconsDueAsked, true))
        return;
    // A wake that comes early (a coarse timer) finds nothing due, and asks again.
    const auto delay = std::chrono::ceil<std::chrono::milliseconds>(*due - now);
    services.scheduler.post(lifetime.token(), [this, delay] {
        iconsDueWake = services.scheduler.after(std::chrono::duration<TimeInterval>(delay).count(),
                                                [this] { connection->sendIconsDue(); });
    });
}

std::vector<xcb_window_t> X11Desktop::State::readIcons(const std::vector<xcb_window_t>& windows) {
    auto read = x11::readWindowIcons(connection->xcb(), connection->ewmh()._NET_WM_ICON, windows);
    std::vector<xcb_window_t> shown;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (read[i].icon)
            shown.push_back(windows[i]);
        icons.set(windows[i], std::move(read[i].icon));
        readerHintsPixmaps.insert_or_assign(windows[i], read[i].hintsPixmap);
    }
    return shown;
}

void X11Desktop::State::tellIconsChanged(const std::vector<xcb_window_t>& windows) {
    std::vector<std::string> changed;
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard lock(mutex);
        observer = iconObserver;
        for (const auto window : windows) {
            const auto* facts = clients.find(window);
            const auto* app =
                facts && facts->pid && isOwnApplicationWindow(*facts) ? application(*facts->pid) : nullptr;
            if (app && app->info.bundleIdentifier &&
                std::ranges::find(changed, *app->info.bundleIdentifier) == changed.end())
                changed.push_back(*app->info.bundleIdentifier);
        }
    }
    if (observer) {
        for (const auto& bundleIdentifier : changed)
            observer(bundleIdentifier);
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

void X11Desktop::observeIconChanges(std::function<void(const std::string&)> observer) {
    std::lock_guard lock(state_->mutex);
    state_->iconObserver = std::move(observer);
}

} // namespace wrenfold::platform
