#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <span>

namespace wrenfold::platform {

// The image a window's _NET_WM_ICON property holds: a list of icons, each its width, its height and then its
// pixels, one 32-bit non-premultiplied ARGB value per pixel, row by row. Picks the smallest icon at least
// `wantedSize` on both sides, else the largest; nothing when the data hold no complete icon. A malformed
// icon ends the list: what follows it cannot be framed.
std::optional<QImage> imageFromNetWmIcon(std::span<const std::uint32_t> data, int wantedSize);

} // namespace wrenfold::platform
