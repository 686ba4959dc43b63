#pragma once

#include "support/XServer.h"

#include <QProcessEnvironment>
#include <QString>

#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/uio.h>

namespace wrenfold::testing {

// A private X session for a test: an Xvfb server of the given screens (side by side, joined by Xinerama when
// there are several) with the openbox window manager, and a connection of the test's own to read the server
// back. Everything waits for the server's events with a deadline, never for a fixed time.
class XvfbOpenboxSession {
public:
    static constexpr std::chrono::milliseconds kDeadline{20000};

    struct Geometry {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int bottom() const { return y + height; }
    };

    // `screens`: each screen's size as "WIDTHxHEIGHT".
    explicit XvfbOpenboxSession(const std::vector<std::string>& screens = {"1600x1000"}) {
        std::string whyNot;
        server_ = XServer::start(whyNot, screens);
        if (!server_)
            return;
        display_ = QString::fromStdString(server_->display());
        connection_ = xcb_connect(server_->display().c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // Changes of the root's properties and of its children wake the waits below.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        ready_ = true;
    }

    ~XvfbOpenboxSession() {
        if (connection_)
            xcb_disconnect(connection_);
    }
    XvfbOpenboxSession(const XvfbOpenboxSession&) = delete;
    XvfbOpenboxSession& operator=(const XvfbOpenboxSession&) = delete;

    // The server is up and the window manager manages it.
    bool ready() const { return ready_; }
    void holdWindowManager(bool held) const { server_->holdWindowManager(held); }
    const QString& display() const { return display_; }
    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return root_; }

    // The system environment pointed at this session.
    QProcessEnvironment environment() const {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display_);
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return environment;
    }

    // Checks `done` whenever the server reports something, until it holds or `limit` passes.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kDeadline) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            if (!nextEvent(left))
                continue;
        }
        return true;
    }

    xcb_atom_t atom(const std::string& name) const {
        auto* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return result;
    }

    // A 32-bit property as numbers (cardinals, atoms, windows); empty when absent.
    std::vector<std::uint32_t> cardinals(xcb_window_t window, const std::string& name) const {
        std::vector<std::uint32_t> values;
        auto* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    std::string text(xcb_window_t window, const std::string& name) const {
        std::string value;
        auto* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr);
        if (reply && reply->format == 8)
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
        return value;
    }

    // Every window below the root (frames and clients) whose _NET_WM_NAME is `title`, in stacking order.
    std::vector<xcb_window_t> windowsNamed(const std::string& title) const {
        std::vector<xcb_window_t> found;
        std::vector<xcb_window_t> pending{root_};
        while (!pending.empty()) {
            const xcb_window_t window = pending.back();
            pending.pop_back();
            auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
            if (!tree)
                continue;
            const xcb_window_t* children = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
                if (text(children[i], "_NET_WM_NAME") == title)
                    found.push_back(children[i]);
                pending.push_back(children[i]);
            }
            std::free(tree);
        }
        return found;
    }

    bool isViewable(xcb_window_t window) const {
        auto* reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }

    // The window's rectangle on the root.
    std::optional<Geometry> rootGeometry(xcb_window_t window) const {
        auto* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        auto* moved = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
        std::optional<Geometry> result;
        if (geometry && moved)
            result = Geometry{moved->dst_x, moved->dst_y, geometry->width, geometry->height};
        std::free(geometry);
        std::free(moved);
        return result;
    }

    // The window manager's frame around a client window: its ancestor that is a child of the root.
    xcb_window_t frameOf(xcb_window_t window) const {
        for (;;) {
            auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
            if (!tree)
                return window;
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == root_ || parent == XCB_WINDOW_NONE)
                return window;
            window = parent;
        }
    }

    // Adds (or replaces) the RandR monitor `name` over the screen's area from (x, 0), as a display plugged in
    // shows. `withOutput`: it takes the screen's one output, so RandR stops listing its own monitor of the
    // whole screen. (This system's libxcb breaks the connection on its own call of this request, so the
    // request is written out here.)
    bool setMonitor(const std::string& name, int x, int width, int height, bool primary, bool withOutput) {
        xcb_connection_t* c = connection_;
        std::free(xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
        xcb_randr_output_t output = XCB_NONE;
        if (withOutput) {
            auto* resources = xcb_randr_get_screen_resources_current_reply(
                c, xcb_randr_get_screen_resources_current(c, root_), nullptr);
            if (resources && xcb_randr_get_screen_resources_current_outputs_length(resources) > 0)
                output = xcb_randr_get_screen_resources_current_outputs(resources)[0];
            std::free(resources);
            if (output == XCB_NONE)
                return false;
        }
        struct {
            std::uint8_t major, minor;
            std::uint16_t length;
            xcb_window_t window;
            xcb_randr_monitor_info_t info;
            xcb_randr_output_t output;
        } request{};
        request.minor = XCB_RANDR_SET_MONITOR;
        request.window = root_;
        request.info.name = atom(name);
        request.info.primary = primary;
        request.info.x = static_cast<std::int16_t>(x);
        request.info.width = static_cast<std::uint16_t>(width);
        request.info.height = static_cast<std::uint16_t>(height);
        request.info.width_in_millimeters = 400;
        request.info.height_in_millimeters = 250;
        request.info.nOutput = withOutput ? 1 : 0;
        request.output = output;
        iovec part{&request, withOutput ? sizeof request : sizeof request - sizeof output};
        xcb_protocol_request_t protocol{1, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
        const unsigned sequence = xcb_send_request(c, XCB_REQUEST_CHECKED, &part, &protocol);
        xcb_generic_error_t* error = xcb_request_check(c, xcb_void_cookie_t{sequence});
        std::free(error);
        return error == nullptr;
    }

    // Removes the RandR monitor `name`, as a display unplugged.
    bool deleteMonitor(const std::string& name) {
        xcb_generic_error_t* error =
            xcb_request_check(connection_, xcb_randr_delete_monitor_checked(connection_, root_, atom(name)));
        std::free(error);
        return error == nullptr;
    }

    // Maps an ordinary window of the test's own, asking the window manager to maximize it.
    xcb_window_t mapMaximizedWindow(const std::string& title) {
        const xcb_window_t window = xcb_generate_id(connection_);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 100, 100, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"),
                            atom("UTF8_STRING"), 8, static_cast<std::uint32_t>(title.size()), title.data());
        const xcb_atom_t states[] = {atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                     atom("_NET_WM_STATE_MAXIMIZED_HORZ")};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM,
                            32, 2, states);
        xcb_map_window(connection_, window);
        xcb_flush(connection_);
        return window;
    }

    // Maps a dock of the test's own along the bottom of the first screen (`width` by `height` pixels), which
    // reserves its height there, as another panel does.
    xcb_window_t mapBottomDock(const std::string& title, int width, int height) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const xcb_window_t window = xcb_generate_id(connection_);
        const std::uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        const int top = screen->height_in_pixels - height;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, static_cast<std::int16_t>(top),
                          static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"),
                            atom("UTF8_STRING"), 8, static_cast<std::uint32_t>(title.size()), title.data());
        const xcb_atom_t type = atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, &type);
        const std::uint32_t strut[] = {0, 0, 0, static_cast<std::uint32_t>(height),   0, 0, 0, 0,
                                       0, 0, 0, static_cast<std::uint32_t>(width - 1)};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STRUT_PARTIAL"),
                            XCB_ATOM_CARDINAL, 32, 12, strut);
        xcb_map_window(connection_, window);
        xcb_flush(connection_);
        return window;
    }

    // Sees every event the waits read, for a change that may come and go between two looks.
    std::function<void(const xcb_generic_event_t&)> onEvent;

private:
    // Waits up to `limit` for the next event (handed to `onEvent`, then dropped); false when none came.
    bool nextEvent(std::chrono::milliseconds limit) {
        if (xcb_generic_event_t* queued = xcb_poll_for_event(connection_)) {
            deliver(queued);
            return true;
        }
        pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
        // Bounded so that a change the test's connection is not told about is still seen in time.
        const int wait = static_cast<int>(std::min<long>(limit.count(), 100));
        if (::poll(&descriptor, 1, wait) <= 0)
            return false;
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            deliver(event);
            return true;
        }
        return false;
    }

    void deliver(xcb_generic_event_t* event) {
        if (onEvent)
            onEvent(*event);
        std::free(event);
    }

    std::unique_ptr<XServer> server_;
    QString display_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    bool ready_ = false;
};

} // namespace wrenfold::testing
