#include "strip/StripRepaintArea.h"

#include <algorithm>
#include <unordered_set>

namespace wrenfold {

namespace {
// Hover growth and press keep a chip within a tenth of its width of its slot; the badge and the
// antialiased rims reach a little further.
constexpr double kReachFraction = 0.1;
constexpr double kReachExtra = 4;
} // namespace

platform::Rect chipSpan(const platform::Rect& reach, double height) {
    return platform::Rect(reach.origin.x - kReachExtra, 0, reach.size.width + 2 * kReachExtra, height);
}

platform::Rect restingChipSpan(const platform::Rect& slot, double height) {
    const double spare = slot.size.width * kReachFraction;
    return chipSpan(
        platform::Rect(slot.origin.x - spare, slot.origin.y, slot.size.width + 2 * spare, slot.size.height),
        height);
}

std::vector<platform::Rect> changedChipSpans(const std::vector<StripChip>& before,
                                             StripFramesBefore& framesBefore,
                                             const std::vector<StripChip>& after,
                                             const std::vector<bool>& redrawn, const StripRowLayout& layout) {
    const double height = layout.barSize.height;
    std::vector<platform::Rect> spans;
    const std::size_t count = std::min(after.size(), layout.slots.size());
    for (std::size_t i = 0; i < count; ++i) {
        const platform::Rect& frame = layout.slots[i].frame;
        const platform::Rect* old = framesBefore.find(i, after[i].entryID);
        const bool moved = !old || *old != frame;
        if (moved && old)
            spans.push_back(restingChipSpan(*old, height));
        if (moved || i >= redrawn.size() || redrawn[i])
            spans.push_back(restingChipSpan(frame, height));
    }
    if (framesBefore.samePlaces())
        return spans;
    // Chips gone from the row.
    std::unordered_set<std::string_view> shown;
    shown.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        shown.insert(after[i].entryID);
    for (const StripChip& chip : before) {
        if (shown.contains(chip.entryID))
            continue;
        if (const platform::Rect* old = framesBefore.findGone(chip.entryID))
            spans.push_back(restingChipSpan(*old, height));
    }
    return spans;
}

std::vector<platform::Rect> visibleSpans(std::vector<platform::Rect> spans, double barWidth) {
    std::erase_if(spans, [barWidth](const platform::Rect& span) {
        return span.size.width <= 0 || span.maxX() <= 0 || span.origin.x >= barWidth;
    });
    std::ranges::sort(spans, {}, [](const platform::Rect& span) { return span.origin.x; });
    std::vector<platform::Rect> joined;
    for (const platform::Rect& span : spans) {
        const double left = std::max(0.0, span.origin.x);
        const double right = std::min(barWidth, span.maxX());
        if (!joined.empty() && left <= joined.back().maxX()) {
            platform::Rect& last = joined.back();
            last.size.width = std::max(last.maxX(), right) - last.origin.x;
            last.size.height = std::max(last.size.height, span.size.height);
        } else {
            joined.emplace_back(left, span.origin.y, right - left, span.size.height);
        }
    }
    return joined;
}

void MovingChipSpans::chip(std::string_view id, const platform::Rect& span,
                           std::vector<platform::Rect>& spans) {
    auto found = last_.find(id);
    if (found == last_.end()) {
        spans.push_back(span);
        last_.emplace(std::string(id), Last{span, frame_});
        return;
    }
    const platform::Rect& last = found->second.span;
    const double left = std::min(last.minX(), span.minX());
    spans.emplace_back(left, 0, std::max(last.maxX(), span.maxX()) - left,
                       std::max(last.maxY(), span.maxY()));
    found->second = {span, frame_};
}

void MovingChipSpans::endFrame(std::vector<platform::Rect>& spans) {
    std::erase_if(last_, [&](const auto& entry) {
        if (entry.second.frame == frame_)
            return false;
        spans.push_back(entry.second.span);
        return true;
    });
}

} // namespace wrenfold
