#include "inventory/TabMergeDecision.h"

#include "inventory/FrameKey.h"

namespace wrenfold {

TabMergeDecision::Verdict TabMergeDecision::evaluate(bool isOnScreen,
                                                     const std::optional<platform::Rect>& cgBounds,
                                                     const std::optional<platform::Rect>& seatBounds,
                                                     const std::vector<AXPresentSeat>& axPresentSeats,
                                                     platform::Pid pid) {
    if (isOnScreen)
        return Verdict::keep();
    const auto key = frameKey(pid, cgBounds ? cgBounds : seatBounds);
    if (!key)
        return Verdict::keep();
    std::vector<platform::WindowNumber> matches;
    for (const auto& seat : axPresentSeats) {
        if (!seat.isMinimized && seat.bounds && frameKey(pid, seat.bounds) == key) {
            matches.push_back(seat.activeCgID);
        }
    }
    if (matches.empty())
        return Verdict::keep();
    return Verdict::merge(matches.size() == 1 ? std::optional(matches.front()) : std::nullopt);
}

} // namespace wrenfold
