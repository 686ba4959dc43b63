#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace wrenfold::testing {

// The test's own connection, setting properties of the test client's windows as any client of the display
// can.
class X11PropertyWriter {
public:
    explicit X11PropertyWriter(const std::string& display) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~X11PropertyWriter() { xcb_disconnect(connection_); }

    xcb_connection_t* xcb() const { return connection_; }
    xcb_window_t root() const { return screen_->root; }
    // A window of this connection that is never mapped, so no window manager reads what is set on it.
    xcb_window_t createUnmappedWindow() {
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        sync();
        return window;
    }
    xcb_atom_t atom(const char* name) { return intern(name); }
    // Waits until the server has handled every request sent.
    void sync() {
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    // Writes a CARDINAL property in pieces no larger than one request takes, so a 64 MiB icon fits.
    void setCardinals(xcb_window_t window, const char* property, const std::vector<std::uint32_t>& words,
                      xcb_atom_t type = XCB_ATOM_CARDINAL) {
        const xcb_atom_t atom = intern(property);
        const std::size_t piece =
            std::max<std::size_t>(xcb_get_maximum_request_length(connection_), 1024) - 64;
        // One request where it fits, so no reader sees the property half written.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom, type, 32,
                            static_cast<std::uint32_t>(std::min(piece, words.size())), words.data());
        for (std::size_t at = piece; at < words.size(); at += piece) {
            const auto count = static_cast<std::uint32_t>(std::min(piece, words.size() - at));
            xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window, atom, type, 32, count,
                                words.data() + at);
        }
        sync();
    }

    // A WM_HINTS icon: a pixmap of the screen's depth filled with `color`, with a mask that keeps its left
    // half only. Gives the pixmap.
    xcb_pixmap_t setHintsIcon(xcb_window_t window, std::uint32_t color, int size) {
        const auto side = static_cast<std::uint16_t>(size);
        const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
        xcb_create_pixmap(connection_, screen_->root_depth, pixmap, screen_->root, side, side);
        fill(pixmap, color, {0, 0, side, side});
        const xcb_pixmap_t mask = xcb_generate_id(connection_);
        xcb_create_pixmap(connection_, 1, mask, screen_->root, side, side);
        fill(mask, 0, {0, 0, side, side});
        fill(mask, 1, {0, 0, static_cast<std::uint16_t>(side / 2), side});
        xcb_icccm_wm_hints_t hints{};
        xcb_icccm_wm_hints_set_icon_pixmap(&hints, pixmap);
        xcb_icccm_wm_hints_set_icon_mask(&hints, mask);
        xcb_icccm_set_wm_hints(connection_, window, &hints);
        sync();
        return pixmap;
    }

    // WM_TRANSIENT_FOR, naming `owner`.
    void setTransientFor(xcb_window_t window, xcb_window_t owner) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &owner);
        sync();
    }

private:
    xcb_atom_t intern(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_NONE};
        std::free(reply);
        return atom;
    }
    void fill(xcb_drawable_t drawable, std::uint32_t color, xcb_rectangle_t rectangle) {
        const xcb_gcontext_t gc = xcb_generate_id(connection_);
        xcb_create_gc(connection_, gc, drawable, XCB_GC_FOREGROUND, &color);
        xcb_poly_fill_rectangle(connection_, drawable, gc, 1, &rectangle);
        xcb_free_gc(connection_, gc);
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
};

} // namespace wrenfold::testing
