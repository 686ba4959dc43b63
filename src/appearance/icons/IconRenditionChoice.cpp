#include "appearance/icons/IconRenditionChoice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wrenfold::IconRenditionChoice {

namespace {

// The index of the rendition with the most pixels among `indices`, the first of equals.
std::size_t mostPixels(const std::vector<Rendition>& renditions, const std::vector<std::size_t>& indices) {
    std::size_t best = indices.front();
    for (const std::size_t index : indices) {
        if (renditions[index].pixels > renditions[best].pixels) {
            best = index;
        }
    }
    return best;
}

double density(const Rendition& rendition) {
    return rendition.points == 0 ? 0 : rendition.pixels / rendition.points;
}

} // namespace

std::optional<int> pixelSize(double pointSize, double scale) {
    const double product = std::round(pointSize * scale);
    if (!std::isfinite(product) || product > std::numeric_limits<int>::max() ||
        product < std::numeric_limits<int>::min()) {
        return std::nullopt;
    }
    return std::max(1, static_cast<int>(product));
}

std::optional<std::size_t> bestRendition(const std::vector<Rendition>& renditions, double pointSize,
                                         double scale) {
    if (renditions.empty()) {
        return std::nullopt;
    }
    const int target = pixelSize(pointSize, scale).value_or(std::numeric_limits<int>::max());
    std::vector<std::size_t> candidates;
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < renditions.size(); ++i) {
        all.push_back(i);
        if (renditions[i].points >= pointSize && renditions[i].pixels >= target) {
            candidates.push_back(i);
        }
    }
    if (candidates.empty()) {
        return mostPixels(renditions, all);
    }
    double smallestPoints = renditions[candidates.front()].points;
    for (const std::size_t index : candidates) {
        smallestPoints = std::min(smallestPoints, renditions[index].points);
    }
    std::vector<std::size_t> smallest;
    std::vector<std::size_t> matchingDensity;
    for (const std::size_t index : candidates) {
        if (renditions[index].points == smallestPoints) {
            smallest.push_back(index);
            if (std::abs(density(renditions[index]) - scale) < 0.01) {
                matchingDensity.push_back(index);
            }
        }
    }
    return mostPixels(renditions, matchingDensity.empty() ? smallest : matchingDensity);
}

std::optional<int> pixelSizeAtLeast(int requested, const std::vector<int>& sizes) {
    if (sizes.empty()) {
        return std::nullopt;
    }
    std::optional<int> atLeast;
    for (const int size : sizes) {
        if (size >= requested && (!atLeast || size < *atLeast)) {
            atLeast = size;
        }
    }
    return atLeast ? atLeast : std::optional(*std::max_element(sizes.begin(), sizes.end()));
}

} // namespace wrenfold::IconRenditionChoice
