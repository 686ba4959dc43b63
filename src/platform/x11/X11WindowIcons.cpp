#include "platform/x11/X11WindowIcons.h"

#include "platform/x11/NetWmIcon.h"

#include <QHashFunctions>

#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace wrenfold::platform::x11 {

namespace {
template <class Reply> std::unique_ptr<Reply, decltype(&std::free)> own(Reply* reply) {
    return {reply, &std::free};
}

QImage atSize(const QImage& image, int pixels) {
    if (image.width() == pixels && image.height() == pixels)
        return image;
    QImage scaled = image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (scaled.size() == QSize(pixels, pixels))
        return scaled;
    // A wide or tall icon is centred on a square.
    QImage square(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    const auto converted = scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int left = (pixels - converted.width()) / 2, top = (pixels - converted.height()) / 2;
    for (int row = 0; row < converted.height(); ++row) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(converted.constScanLine(row));
        auto* to = reinterpret_cast<std::uint32_t*>(square.scanLine(row + top)) + left;
        std::copy(from, from + converted.width(), to);
    }
    return square;
}

// The _NET_WM_ICON entries already made into icons, by their pixels. Windows of one application, and those a
// window manager gives its own default icon, mostly carry the same pixels: their icon is made once and its
// pixels are shared.
class NetWmIcons {
public:
    explicit NetWmIcons(int pixels) : pixels_(pixels) {}

    // The entry's pixels as the reply holds them; nothing where the property no longer holds them all (it
    // changed since its entries were read, and is read again after the change's event).
    std::optional<QImage> of(const xcb_get_property_reply_t* reply, const NetWmIconEntry& entry) {
        const std::size_t count = std::size_t{entry.width} * entry.height;
        if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
            static_cast<std::size_t>(xcb_get_property_value_length(reply)) != count * 4)
            return std::nullopt;
        const std::span data(static_cast<const std::uint32_t*>(xcb_get_property_value(reply)), count);
        // A large icon is seldom shared, and its copy would double what its reading holds.
        if (count > kKeptWords)
            return make(data, entry);
        const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size_bytes());
        auto& made = made_[std::hash<std::string_view>{}(bytes) ^ entry.width];
        for (const auto& [width, kept, icon] : made)
            if (width == entry.width && std::ranges::equal(kept, data))
                return icon;
        auto icon = make(data, entry);
        made.emplace_back(entry.width, std::vector(data.begin(), data.end()), icon);
        return icon;
    }

private:
    static constexpr std::size_t kKeptWords = 64 * 1024;

    std::optional<QImage> make(std::span<const std::uint32_t> data, const NetWmIconEntry& entry) const {
        auto image = imageFromNetWmIconPixels(data, entry.width, entry.height);
        if (!image)
            return std::nullopt;
        return atSize(*image, pixels_);
    }

    int pixels_;
    std::unordered_map<
        std::size_t,
        std::vector<std::tuple<std::uint32_t, std::vector<std::uint32_t>, std::optional<QImage>>>>
        made_;
};

// The entries each window's _NET_WM_ICON lists, read by their headers alone: each pass asks every window
// still being walked for the two words of its next entry, so a list costs a round trip an entry for all the
// windows together, and no pixels are read to find the entry drawn. A list ends at its first entry whose
// pixels the property does not hold yet (a client still writing it), or after a number of entries no icon
// theme gives one window.
std::vector<std::vector<NetWmIconEntry>> netWmIconEntries(xcb_connection_t* c, xcb_atom_t atom,
                                                          std::span<const xcb_window_t> windows) {
    constexpr std::size_t kMostEntries = 16;
    std::vector<std::vector<NetWmIconEntry>> entries(windows.size());
    struct Walk {
        std::size_t window = 0;
        std::uint64_t offset = 0; // of the next entry's header, in words
    };
    std::vector<Walk> walking;
    walking.reserve(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i)
        walking.push_back({i, 0});
    for (std::size_t pass = 0; pass < kMostEntries && !walking.empty(); ++pass) {
        std::vector<xcb_get_property_cookie_t> cookies;
        cookies.reserve(walking.size());
        for (const auto& walk : walking)
            cookies.push_back(xcb_get_property(c, 0, windows[walk.window], atom, XCB_ATOM_CARDINAL,
                                               static_cast<std::uint32_t>(walk.offset), 2));
        std::vector<Walk> further;
        for (std::size_t k = 0; k < walking.size(); ++k) {
            const auto reply = own(xcb_get_property_reply(c, cookies[k], nullptr));
            if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
                xcb_get_property_value_length(reply.get()) != 8)
                continue;
            const auto* header = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
            const std::uint64_t pixels = std::uint64_t{header[0]} * header[1];
            const std::uint64_t left = reply->bytes_after / 4;
            if (!isNetWmIconSize(header[0], header[1]) || pixels > left)
                continue;
            auto walk = walking[k];
            entries[walk.window].push_back({header[0], header[1], static_cast<std::size_t>(walk.offset + 2)});
            walk.offset += 2 + pixels;
            if (left > pixels && walk.offset <= std::numeric_limits<std::uint32_t>::max())
                further.push_back(walk);
        }
        walking = std::move(further);
    }
    return entries;
}

struct ServerFormats {
    bool lsbFirst = true;
    bool littleEndian = true;
    std::optional<std::pair<int, int>> format(int depth) const {
        for (const auto& each : formats)
            if (each.depth == depth)
                return std::pair(int{each.bits_per_pixel}, int{each.scanline_pad});
        return std::nullopt;
    }
    std::vector<xcb_format_t> formats;
};

ServerFormats serverFormats(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    ServerFormats formats;
    formats.lsbFirst = setup->bitmap_format_bit_order == XCB_IMAGE_ORDER_LSB_FIRST;
    formats.littleEndian = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem > 0; xcb_format_next(&it))
        formats.formats.push_back(*it.data);
    return formats;
}

// The pixmap's pixels and their layout; nothing for a pixmap gone, too large or of a depth not read.
std::optional<std::pair<std::vector<std::uint8_t>, PixmapLayout>>
pixmapData(xcb_connection_t* c, xcb_pixmap_t pixmap, const ServerFormats& formats) {
    const auto geometry = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, pixmap), nullptr));
    if (!geometry || geometry->width == 0 || geometry->height == 0 || geometry->width > kIconPixmapMaxSide ||
        geometry->height > kIconPixmapMaxSide)
        return std::nullopt;
    const auto format = formats.format(geometry->depth);
    if (!format)
        return std::nullopt;
    const auto image = own(xcb_get_image_reply(c,
                                               xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, 0, 0,
                                                             geometry->width, geometry->height, 0xffffffff),
                                               nullptr));
    if (!image)
        return std::nullopt;
    const auto* bytes = xcb_get_image_data(image.get());
    std::vector<std::uint8_t> data(bytes, bytes + xcb_get_image_data_length(image.get()));
    PixmapLayout layout{geometry->width, geometry->height, geometry->depth,     format->first,
                        format->second,  formats.lsbFirst, formats.littleEndian};
    return std::pair(std::move(data), layout);
}

// The WM_HINTS icon pixmap `hints` name, with its mask; nothing when they name none.
std::optional<QImage> hintsIcon(xcb_connection_t* c, const xcb_icccm_wm_hints_t& hints, int pixels) {
    if (!(hints.flags & XCB_ICCCM_WM_HINT_ICON_PIXMAP) || hints.icon_pixmap == XCB_NONE)
        return std::nullopt;
    const auto formats = serverFormats(c);
    const auto icon = pixmapData(c, hints.icon_pixmap, formats);
    if (!icon)
        return std::nullopt;
    auto image = imageFromPixmapData(icon->first, icon->second);
    if (!image)
        return std::nullopt;
    if ((hints.flags & XCB_ICCCM_WM_HINT_ICON_MASK) && hints.icon_mask != XCB_NONE) {
        if (const auto mask = pixmapData(c, hints.icon_mask, formats);
            mask && mask->second.depth == 1 && mask->second.width == icon->second.width &&
            mask->second.height == icon->second.height)
            applyIconMask(*image, mask->first, mask->second);
    }
    return atSize(*image, pixels);
}

xcb_pixmap_t iconPixmapOf(const xcb_icccm_wm_hints_t& hints) {
    return (hints.flags & XCB_ICCCM_WM_HINT_ICON_PIXMAP) ? hints.icon_pixmap : XCB_NONE;
}

} // namespace

std::optional<QImage> readHintsIcon(xcb_connection_t* c, xcb_window_t window, int pixels) {
    xcb_icccm_wm_hints_t hints{};
    if (!xcb_icccm_get_wm_hints_reply(c, xcb_icccm_get_wm_hints(c, window), &hints, nullptr))
        return std::nullopt;
    return hintsIcon(c, hints, pixels);
}

xcb_pixmap_t hintsIconPixmap(xcb_connection_t* c, xcb_window_t window) {
    xcb_icccm_wm_hints_t hints{};
    if (!xcb_icccm_get_wm_hints_reply(c, xcb_icccm_get_wm_hints(c, window), &hints, nullptr))
        return XCB_NONE;
    return iconPixmapOf(hints);
}

namespace {

std::size_t strideOf(const PixmapLayout& layout) {
    const std::size_t bits = std::size_t(layout.width) * std::size_t(layout.bitsPerPixel);
    const std::size_t pad = std::size_t(std::max(layout.scanlinePad, 8));
    return (bits + pad - 1) / pad * pad / 8;
}

bool bitAt(const std::vector<std::uint8_t>& data, std::size_t stride, const PixmapLayout& layout, int x,
           int y) {
    const std::uint8_t byte = data[std::size_t(y) * stride + std::size_t(x) / 8];
    const int bit = x % 8;
    return (byte >> (layout.lsbFirst ? bit : 7 - bit)) & 1;
}

// Whether `data` holds every row the layout claims.
bool holds(const std::vector<std::uint8_t>& data, const PixmapLayout& layout) {
    return layout.width > 0 && layout.height > 0 &&
           data.size() >= strideOf(layout) * std::size_t(layout.height);
}
} // namespace

std::optional<QImage> imageFromPixmapData(const std::vector<std::uint8_t>& data, const PixmapLayout& layout) {
    const bool bitmap = layout.depth == 1 && layout.bitsPerPixel == 1;
    const bool color = (layout.depth == 24 || layout.depth == 32) && layout.bitsPerPixel == 32;
    if ((!bitmap && !color) || !holds(data, layout))
        return std::nullopt;
    const std::size_t stride = strideOf(layout);
    QImage image(layout.width, layout.height, QImage::Format_ARGB32);
    for (int y = 0; y < layout.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < layout.width; ++x) {
            if (bitmap) {
                // An icon bitmap draws its set bits in black on white, as window managers show it.
                row[x] = bitAt(data, stride, layout, x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                continue;
            }
            const std::uint8_t* p = data.data() + std::size_t(y) * stride + std::size_t(x) * 4;
            const std::uint32_t value =
                layout.littleEndian
                    ? std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
                    : std::uint32_t(p[3]) | std::uint32_t(p[2]) << 8 | std::uint32_t(p[1]) << 16;
            row[x] = 0xff000000u | value;
        }
    }
    return image;
}

void applyIconMask(QImage& image, const std::vector<std::uint8_t>& mask, const PixmapLayout& layout) {
    if (layout.depth != 1 || layout.width != image.width() || layout.height != image.height() ||
        !holds(mask, layout))
        return;
    image = image.convertToFormat(QImage::Format_ARGB32);
    const std::size_t stride = strideOf(layout);
    for (int y = 0; y < layout.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < layout.width; ++x)
            if (!bitAt(mask, stride, layout, x, y))
                row[x] = 0;
    }
}

std::optional<QImage> readWindowIcon(xcb_connection_t* connection, xcb_atom_t netWmIconAtom,
                                     xcb_window_t window, int pixels) {
    return std::move(readWindowIcons(connection, netWmIconAtom, std::span(&window, 1), pixels).front().icon);
}

std::vector<WindowIconReading> readWindowIcons(xcb_connection_t* c, xcb_atom_t atom,
                                               std::span<const xcb_window_t> windows, int pixels) {
    std::vector<WindowIconReading> read(windows.size());
    // Each step asks for every window before it awaits a reply: a handful of round trips for the whole
    // list, where one window at a time took three or four each (a thousand windows without icons: three
    // thousand, seconds on a busy server).
    // The hints, which name the icon pixmap every window's reading keeps and the fallback draws.
    std::vector<xcb_get_property_cookie_t> hintCookies;
    hintCookies.reserve(windows.size());
    for (const auto window : windows)
        hintCookies.push_back(xcb_icccm_get_wm_hints(c, window));
    // Of the _NET_WM_ICON, the headers first, then the pixels of the one entry drawn: an entry larger than
    // any chip draws is never read, however large a client makes it.
    std::vector<std::pair<std::size_t, NetWmIconEntry>> chosen; // window's place, its entry drawn
    const auto entries = netWmIconEntries(c, atom, windows);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (const auto entry = chooseNetWmIcon(entries[i], pixels))
            chosen.emplace_back(i, *entry);
    }
    std::vector<std::optional<xcb_icccm_wm_hints_t>> hints(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        xcb_icccm_wm_hints_t each{};
        if (xcb_icccm_get_wm_hints_reply(c, hintCookies[i], &each, nullptr)) {
            hints[i] = each;
            read[i].hintsPixmap = iconPixmapOf(each);
        }
    }
    // The entries' pixels, as many at a time as hold about 16 MiB between them, so a list of large icons is
    // not all buffered at once.
    constexpr std::uint64_t kWordsInFlight = 4 << 20;
    NetWmIcons made(pixels);
    for (std::size_t first = 0; first < chosen.size();) {
        std::vector<xcb_get_property_cookie_t> cookies;
        std::uint64_t words = 0;
        std::size_t last = first;
        for (; last < chosen.size(); ++last) {
            const auto& [window, entry] = chosen[last];
            const std::uint64_t count = std::uint64_t{entry.width} * entry.height;
            if (last > first && words + count > kWordsInFlight)
                break;
            words += count;
            cookies.push_back(xcb_get_property(c, 0, windows[window], atom, XCB_ATOM_CARDINAL,
                                               static_cast<std::uint32_t>(entry.offset),
                                               static_cast<std::uint32_t>(count)));
        }
        for (std::size_t k = first; k < last; ++k)
            read[chosen[k].first].icon =
                made.of(own(xcb_get_property_reply(c, cookies[k - first], nullptr)).get(), chosen[k].second);
        first = last;
    }
    // Without one, the WM_HINTS icon pixmap.
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (!read[i].icon && hints[i])
            read[i].icon = hintsIcon(c, *hints[i], pixels);
    return read;
}

void WindowIconStore::set(xcb_window_t window, std::optional<QImage> icon) {
    std::lock_guard lock(mutex_);
    if (icon && !icon->isNull())
        icons_.insert_or_assign(window, sharedWith(std::move(*icon)));
    else
        icons_.erase(window);
    dropUnused();
}

QImage WindowIconStore::sharedWith(QImage icon) {
    // Icons read together already share their pixels: those are found without reading them.
    for (const auto& [hash, kept] : distinct_)
        if (kept.cacheKey() == icon.cacheKey())
            return kept;
    const auto hash = qHashBits(icon.constBits(), static_cast<std::size_t>(icon.sizeInBytes()),
                                static_cast<std::size_t>(icon.width()));
    for (auto [kept, end] = distinct_.equal_range(hash); kept != end; ++kept)
        if (kept->second == icon)
            return kept->second;
    distinct_.emplace(hash, icon);
    return icon;
}

void WindowIconStore::dropUnused() {
    // A distinct icon no window holds any more is held here alone.
    std::erase_if(distinct_, [](const auto& entry) { return entry.second.isDetached(); });
}

void WindowIconStore::erase(xcb_window_t window) {
    set(window, std::nullopt);
}

std::optional<QImage> WindowIconStore::icon(xcb_window_t window) const {
    std::lock_guard lock(mutex_);
    if (const auto found = icons_.find(window); found != icons_.end())
        return found->second;
    return std::nullopt;
}

} // namespace wrenfold::platform::x11
