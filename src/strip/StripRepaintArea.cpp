#include "strip/StripRepaintArea.h"

#include <algorithm>
#include <unordered_set>

namespace wrenfold {

namespace {
// Hover growth and press keep a chip within a tenth of its width of its slot; the badge and the
// antialiased rims reach a little further.
constexpr double kReachFraction = 0.1;
constexpr double kReachExtra = 4;

platform::Rect span(const platform::Rect& frame, double height) {
    const double reach = frame.size.width * kReachFraction + kReachExtra;
    return platform::Rect(frame.origin.x - reach, 0, frame.size.width + 2 * reach, height);
}
} // namespace

std::vector<platform::Rect>
changedChipSpans(const std::vector<StripChip>& before,
                 const std::unordered_map<std::string_view, platform::Rect>& framesBefore,
                 const std::vector<StripChip>& after, const std::vector<bool>& redrawn,
                 const StripRowLayout& layout) {
    const double height = layout.barSize.height;
    std::vector<platform::Rect> spans;
    std::unordered_set<std::string_view> shown;
    shown.reserve(after.size());
    const std::size_t count = std::min(after.size(), layout.slots.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& id = after[i].entryID;
        shown.insert(id);
        const platform::Rect& frame = layout.slots[i].frame;
        const auto old = framesBefore.find(id);
        const bool moved = old == framesBefore.end() || old->second != frame;
        if (moved && old != framesBefore.end())
            spans.push_back(span(old->second, height));
        if (moved || i >= redrawn.size() || redrawn[i])
            spans.push_back(span(frame, height));
    }
    // Chips gone from the row.
    for (const StripChip& chip : before) {
        if (shown.contains(chip.entryID))
            continue;
        if (const auto old = framesBefore.find(chip.entryID); old != framesBefore.end())
            spans.push_back(span(old->second, height));
    }
    return spans;
}

} // namespace wrenfold
