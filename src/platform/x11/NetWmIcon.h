#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace wrenfold::platform {

// The largest icon taken from a _NET_WM_ICON, each side: more than any chip draws at any scale. A larger
// entry is passed over unread, however many pixels its client wrote.
inline constexpr std::uint32_t kNetWmIconLargestSide = 512;

// One icon of a _NET_WM_ICON list: its size and where its pixels start, in 32-bit words from the list's
// start.
struct NetWmIconEntry {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t offset = 0;
    bool operator==(const NetWmIconEntry&) const = default;
};

// The entry to draw of those a list holds: of the entries no larger than kNetWmIconLargestSide, the smallest
// at least `wantedSize` on both sides, else the largest; nothing when none is small enough.
std::optional<NetWmIconEntry> chooseNetWmIcon(std::span<const NetWmIconEntry> entries, int wantedSize);

// Whether a list entry's header frames an icon at all: both sides from 1 to 32,768.
bool isNetWmIconSize(std::uint32_t width, std::uint32_t height);

// An entry's pixels, one 32-bit non-premultiplied ARGB value per pixel, row by row, as an image; nothing when
// they are not width × height.
std::optional<QImage> imageFromNetWmIconPixels(std::span<const std::uint32_t> pixels, std::uint32_t width,
                                               std::uint32_t height);

// The image a window's whole _NET_WM_ICON property holds: a list of icons, each its width, its height and
// then its pixels. The entry chooseNetWmIcon picks; nothing when the data hold no complete icon it takes. A
// malformed icon ends the list: what follows it cannot be framed.
std::optional<QImage> imageFromNetWmIcon(std::span<const std::uint32_t> data, int wantedSize);

} // namespace wrenfold::platform
