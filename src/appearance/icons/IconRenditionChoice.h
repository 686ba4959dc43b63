#pragma once

#include <optional>
#include <vector>

namespace wrenfold::IconRenditionChoice {

// One representation of an icon: its width in points and in pixels.
struct Rendition {
    double points = 0;
    int pixels = 0;
};

// max(1, points × scale rounded half away from zero); nothing when the product is not finite or does not
// fit an int.
std::optional<int> pixelSize(double pointSize, double scale);

// The representation to rasterise for a bitmap of `pointSize` at `scale`: the smallest point size that is
// large enough in points and pixels, preferring the density of `scale`, then the most pixels; when none is
// large enough, the one with the most pixels. Nothing for an empty list.
std::optional<std::size_t> bestRendition(const std::vector<Rendition>& renditions, double pointSize,
                                         double scale);

// The smallest size not below `requested`, else the largest; nothing for an empty list.
std::optional<int> pixelSizeAtLeast(int requested, const std::vector<int>& sizes);

} // namespace wrenfold::IconRenditionChoice
