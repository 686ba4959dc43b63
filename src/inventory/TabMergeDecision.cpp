#include "inventory/TabMergeDecision.h"

#include "inventory/FrameKey.h"

namespace wrenfold {

TabMergeDecision::Verdict TabMergeDecision::evaluate(const Input& input) {
    if (input.isOnScreen)
        return Verdict::keep();
    const auto key = frameKey(input.pid, input.cgBounds ? input.cgBounds : input.seatBounds);
    if (!key)
        return Verdict::keep();
    std::vector<platform::WindowNumber> matches;
    for (const auto& seat : input.axPresentSeats) {
        if (!seat.isMinimized && seat.bounds && frameKey(input.pid, seat.bounds) == key) {
            matches.push_back(seat.activeWindowNumber);
        }
    }
    if (matches.empty())
        return Verdict::keep();
    return Verdict::merge(matches.size() == 1 ? std::optional(matches.front()) : std::nullopt);
}

} // namespace wrenfold
