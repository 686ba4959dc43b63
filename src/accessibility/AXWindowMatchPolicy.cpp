#include "accessibility/AXWindowMatchPolicy.h"

#include "model/UnicodeText.h"

#include <cmath>
#include <limits>

namespace wrenfold {

namespace {

constexpr double kFrameSlack = 24;
constexpr long kContainedTitleScore = 25;

// The title's share of the score; nothing when the candidate is dropped for its title.
std::optional<long> titleScore(const std::optional<std::string>& expected,
                               const std::optional<std::string>& actual) {
    if (!expected)
        return 0;
    if (!actual)
        return std::nullopt;
    const QString want =
        unicodetext::canonical(unicodetext::normalizedName(unicodetext::fromUtf8(*expected)));
    const QString have = unicodetext::canonical(unicodetext::normalizedName(unicodetext::fromUtf8(*actual)));
    if (want == have)
        return 0;
    // An empty title is contained in every other one but says nothing about the window.
    const bool contained = !want.isEmpty() && !have.isEmpty() && (have.contains(want) || want.contains(have));
    if (contained)
        return kContainedTitleScore;
    return std::nullopt;
}

std::optional<long> frameScore(const std::optional<platform::Rect>& expected,
                               const std::optional<platform::Rect>& actual) {
    if (!expected)
        return 0;
    if (!actual)
        return std::nullopt;
    const double deltas[] = {
        std::abs(expected->origin.x - actual->origin.x), std::abs(expected->origin.y - actual->origin.y),
        std::abs(expected->width() - actual->width()), std::abs(expected->height() - actual->height())};
    double total = 0;
    for (const double delta : deltas) {
        if (!(delta <= kFrameSlack))
            return std::nullopt; // NaN is never close
        total += delta;
    }
    return static_cast<long>(total);
}

} // namespace

std::optional<std::size_t> AXWindowMatchPolicy::bestMatchIndex(const std::optional<std::string>& title,
                                                               const std::optional<platform::Rect>& bounds,
                                                               const std::vector<Candidate>& candidates) {
    std::optional<std::size_t> best;
    long bestScore = std::numeric_limits<long>::max();
    bool tied = false;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto forTitle = titleScore(title, candidates[i].title);
        if (!forTitle)
            continue;
        const auto forFrame = frameScore(bounds, candidates[i].bounds);
        if (!forFrame)
            continue;
        const long score = *forTitle + *forFrame;
        if (score < bestScore) {
            best = i;
            bestScore = score;
            tied = false;
        } else if (score == bestScore) {
            tied = true;
        }
    }
    if (tied)
        return std::nullopt;
    return best;
}

std::optional<std::size_t> AXWindowMatchPolicy::bestMatchIndex(const std::optional<std::string>& title,
                                                               const std::optional<platform::Rect>& bounds,
                                                               const std::vector<AXWindowSnapshot>& windows) {
    std::vector<Candidate> candidates;
    candidates.reserve(windows.size());
    for (const auto& window : windows)
        candidates.push_back({window.titleRead.text(), window.bounds});
    return bestMatchIndex(title, bounds, candidates);
}

} // namespace wrenfold
