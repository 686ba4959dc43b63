#include "platform/x11/NetWmIcon.h"

#include <algorithm>
#include <cstring>

namespace wrenfold::platform {

std::optional<QImage> imageFromNetWmIcon(std::span<const std::uint32_t> data, int wantedSize) {
    std::optional<std::span<const std::uint32_t>> best;
    std::uint32_t bestWidth = 0;
    std::uint32_t bestHeight = 0;
    const auto better = [&](std::uint32_t width, std::uint32_t height) {
        if (!best)
            return true;
        const auto wanted = static_cast<std::uint32_t>(std::max(wantedSize, 0));
        const bool fits = std::min(width, height) >= wanted;
        const bool bestFits = std::min(bestWidth, bestHeight) >= wanted;
        if (fits != bestFits)
            return fits;
        const std::uint64_t area = std::uint64_t{width} * height;
        const std::uint64_t bestArea = std::uint64_t{bestWidth} * bestHeight;
        return fits ? area < bestArea : area > bestArea;
    };
    while (data.size() >= 2) {
        const std::uint32_t width = data[0];
        const std::uint32_t height = data[1];
        const std::uint64_t pixels = std::uint64_t{width} * height;
        if (width == 0 || height == 0 || width > 32768 || height > 32768 || pixels > data.size() - 2)
            break;
        const auto icon = data.subspan(2, static_cast<std::size_t>(pixels));
        if (better(width, height)) {
            best = icon;
            bestWidth = width;
            bestHeight = height;
        }
        data = data.subspan(2 + static_cast<std::size_t>(pixels));
    }
    if (!best)
        return std::nullopt;
    QImage image(static_cast<int>(bestWidth), static_cast<int>(bestHeight), QImage::Format_ARGB32);
    if (image.isNull())
        return std::nullopt;
    for (std::uint32_t row = 0; row < bestHeight; ++row)
        std::memcpy(image.scanLine(static_cast<int>(row)), best->data() + std::size_t{row} * bestWidth,
                    std::size_t{bestWidth} * sizeof(std::uint32_t));
    return image;
}

} // namespace wrenfold::platform
