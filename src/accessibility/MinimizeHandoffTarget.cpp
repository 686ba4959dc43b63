#include "accessibility/MinimizeHandoffTarget.h"

#include <algorithm>
#include <map>

namespace wrenfold {

MinimizeHandoffTarget::Outcome MinimizeHandoffTarget::candidate(const std::vector<ZOrderedWindow>& windows,
                                                                const WindowRecord& record,
                                                                const VuzeSnapshot::Windows& records) {
    auto from = windows.begin();
    if (record.windowNumber) {
        const auto own = std::ranges::find(windows, *record.windowNumber, &ZOrderedWindow::windowNumber);
        if (own != windows.end())
            from = std::next(own);
    }
    std::map<platform::WindowNumber, const WindowRecord*> byNumber;
    for (const auto& [id, other] : records) {
        if (other.windowNumber && id != record.id)
            byNumber.emplace(*other.windowNumber, &other);
    }
    for (auto it = from; it != windows.end(); ++it) {
        const auto found = byNumber.find(it->windowNumber);
        if (found == byNumber.end())
            continue;
        const WindowRecord& next = *found->second;
        if (next.status == WindowStatus::minimized || next.status == WindowStatus::hidden)
            continue;
        if (next.pid == record.pid)
            return Outcome::siblingTakesOver(next.id);
        return Outcome::candidate(it->pid, it->windowNumber, next.id);
    }
    return Outcome::noEligibleCandidate();
}

} // namespace wrenfold
