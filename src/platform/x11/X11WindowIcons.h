#pragma once

#include <QImage>

#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace wrenfold::platform::x11 {

// The size window icons are kept at: a chip's icon at twice its points, so one bitmap serves both scales.
inline constexpr int kWindowIconPixels = 64;
// The largest WM_HINTS icon pixmap read, each side.
inline constexpr int kIconPixmapMaxSide = 512;

// A window's own icon as the X server has it: _NET_WM_ICON (the entry chooseNetWmIcon picks for `pixels`,
// the only one whose pixels are read), else the WM_HINTS icon pixmap with its mask, scaled once to `pixels`
// square. Blocks on the server: call off the main thread.
// Nothing when the window has neither, is gone, or holds data that do not frame an icon.
std::optional<QImage> readWindowIcon(xcb_connection_t* connection, xcb_atom_t netWmIcon, xcb_window_t window,
                                     int pixels = kWindowIconPixels);
// The WM_HINTS icon pixmap alone, with its mask; nothing when the window names none.
std::optional<QImage> readHintsIcon(xcb_connection_t* connection, xcb_window_t window,
                                    int pixels = kWindowIconPixels);
// The icon pixmap the window's WM_HINTS name; XCB_NONE when they name none.
xcb_pixmap_t hintsIconPixmap(xcb_connection_t* connection, xcb_window_t window);

// A window's icon as readWindowIcon gives it, and the icon pixmap its WM_HINTS name as hintsIconPixmap does.
struct WindowIconReading {
    std::optional<QImage> icon;
    xcb_pixmap_t hintsPixmap = XCB_NONE;
};
// The same for many windows, in their order, asked for together: a few round trips for the whole list.
std::vector<WindowIconReading> readWindowIcons(xcb_connection_t* connection, xcb_atom_t netWmIcon,
                                               std::span<const xcb_window_t> windows,
                                               int pixels = kWindowIconPixels);

// The pixels of a pixmap read with GetImage in the Z format: depth 1 (set bits `foreground`, clear ones
// transparent or `background`), or 24 and 32 at 32 bits a pixel as the server's byte order lays them out.
struct PixmapLayout {
    int width = 0;
    int height = 0;
    int depth = 0;
    int bitsPerPixel = 0;
    int scanlinePad = 32;
    bool lsbFirst = true;     // bit order of depth-1 images
    bool littleEndian = true; // byte order of pixels
};
std::optional<QImage> imageFromPixmapData(const std::vector<std::uint8_t>& data, const PixmapLayout& layout);
// Clears the alpha of every pixel the depth-1 `mask` leaves out.
void applyIconMask(QImage& image, const std::vector<std::uint8_t>& mask, const PixmapLayout& layout);

// Window icons read on the event thread and asked for on any other, by window; windows whose icons have the
// same pixels share one image.
class WindowIconStore {
public:
    void set(xcb_window_t window, std::optional<QImage> icon);
    void erase(xcb_window_t window);
    std::optional<QImage> icon(xcb_window_t window) const;

private:
    // The icon as already held for another window with the same pixels (the windows of one application,
    // read one at a time as they open, mostly carry the same icon), else the icon itself, now held.
    QImage sharedWith(QImage icon);
    // Icons no window holds any more.
    void dropUnused();

    mutable std::mutex mutex_;
    std::map<xcb_window_t, QImage> icons_;
    // Each distinct icon the windows hold, once, by a hash of its pixels.
    std::unordered_multimap<std::size_t, QImage> distinct_;
};

} // namespace wrenfold::platform::x11
