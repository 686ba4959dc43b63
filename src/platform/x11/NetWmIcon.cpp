#include "platform/x11/NetWmIcon.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace wrenfold::platform {

namespace {
constexpr std::uint32_t kLargestFramedSide = 32768;
} // namespace

bool isNetWmIconSize(std::uint32_t width, std::uint32_t height) {
    return width > 0 && height > 0 && width <= kLargestFramedSide && height <= kLargestFramedSide;
}

std::optional<NetWmIconEntry> chooseNetWmIcon(std::span<const NetWmIconEntry> entries, int wantedSize) {
    const auto wanted = static_cast<std::uint32_t>(std::max(wantedSize, 0));
    std::optional<NetWmIconEntry> best;
    const auto better = [&](const NetWmIconEntry& entry) {
        if (!best)
            return true;
        const bool fits = std::min(entry.width, entry.height) >= wanted;
        const bool bestFits = std::min(best->width, best->height) >= wanted;
        if (fits != bestFits)
            return fits;
        const std::uint64_t area = std::uint64_t{entry.width} * entry.height;
        const std::uint64_t bestArea = std::uint64_t{best->width} * best->height;
        return fits ? area < bestArea : area > bestArea;
    };
    for (const auto& entry : entries) {
        if (entry.width <= kNetWmIconLargestSide && entry.height <= kNetWmIconLargestSide && better(entry))
            best = entry;
    }
    return best;
}

std::optional<QImage> imageFromNetWmIconPixels(std::span<const std::uint32_t> pixels, std::uint32_t width,
                                               std::uint32_t height) {
    if (!isNetWmIconSize(width, height) || pixels.size() != std::uint64_t{width} * height)
        return std::nullopt;
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    if (image.isNull())
        return std::nullopt;
    for (std::uint32_t row = 0; row < height; ++row)
        std::memcpy(image.scanLine(static_cast<int>(row)), pixels.data() + std::size_t{row} * width,
                    std::size_t{width} * sizeof(std::uint32_t));
    return image;
}

std::optional<QImage> imageFromNetWmIcon(std::span<const std::uint32_t> data, int wantedSize) {
    std::vector<NetWmIconEntry> entries;
    for (std::size_t at = 0; data.size() - at >= 2;) {
        const std::uint32_t width = data[at];
        const std::uint32_t height = data[at + 1];
        const std::uint64_t pixels = std::uint64_t{width} * height;
        if (!isNetWmIconSize(width, height) || pixels > data.size() - at - 2)
            break;
        entries.push_back({width, height, at + 2});
        at += 2 + static_cast<std::size_t>(pixels);
    }
    const auto chosen = chooseNetWmIcon(entries, wantedSize);
    if (!chosen)
        return std::nullopt;
    return imageFromNetWmIconPixels(data.subspan(chosen->offset, std::size_t{chosen->width} * chosen->height),
                                    chosen->width, chosen->height);
}

} // namespace wrenfold::platform
