#include "platform/x11/X11DesktopState.h"

#include <xcb/randr.h>

#include <cstdlib>

namespace wrenfold::platform {

namespace {
// A display's id: a hash of its output's name, so it stays the same across restarts and hot-plugs.
DisplayID idOf(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash == 0 ? 1 : hash;
}

std::string atomName(xcb_connection_t* connection, xcb_atom_t atom) {
    auto* reply = xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr);
    if (!reply)
        return {};
    std::string name(xcb_get_atom_name_name(reply),
                     static_cast<std::size_t>(xcb_get_atom_name_name_length(reply)));
    std::free(reply);
    return name;
}
} // namespace

std::vector<Display> x11::readMonitors(X11Connection& connection) {
    auto* c = connection.xcb();
    std::vector<Display> list;
    if (connection.randrEventBase()) {
        auto* reply =
            xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, connection.root(), 1), nullptr);
        if (reply) {
            for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem > 0;
                 xcb_randr_monitor_info_next(&it)) {
                const auto& monitor = *it.data;
                const std::string name = displayIdentity({atomName(c, monitor.name), {}, {}});
                Display display{.id = idOf(name),
                                .uuid = name,
                                .frame = Rect(monitor.x, monitor.y, monitor.width, monitor.height),
                                .visibleFrame = {}};
                if (monitor.primary)
                    list.insert(list.begin(), display);
                else
                    list.push_back(display);
            }
            std::free(reply);
        }
    }
    if (list.empty()) {
        auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, connection.root()), nullptr);
        if (geometry) {
            const std::string name = displayIdentity({});
            list.push_back({.id = idOf(name),
                            .uuid = name,
                            .frame = Rect(0, 0, geometry->width, geometry->height),
                            .visibleFrame = {}});
            std::free(geometry);
        }
    }
    return list;
}

std::vector<Display> X11Desktop::DisplaysService::displays() const {
    std::vector<Display> list;
    std::optional<Rect> workArea;
    {
        std::lock_guard lock(state_.mutex);
        list = state_.monitors;
        workArea = state_.workArea;
    }
    // The work area leaves out the docks' struts; where it covers a display, that is its visible part.
    for (auto& display : list) {
        display.visibleFrame = display.frame;
        if (workArea) {
            const Rect visible = display.frame.intersection(*workArea);
            if (!visible.isEmpty())
                display.visibleFrame = visible;
        }
    }
    return list;
}

} // namespace wrenfold::platform
