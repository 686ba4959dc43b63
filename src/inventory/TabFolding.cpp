#include "inventory/TabFolding.h"

#include <cmath>
#include <limits>

namespace wrenfold {

namespace {

void addFormer(const FormerNumbersLookup& formerNumbers, platform::WindowNumber owner,
               platform::WindowNumber window) {
    if (auto* former = formerNumbers(owner))
        former->insert(window);
}

// Truncated toward zero; values beyond the 64-bit range are clamped, as the line is diagnostic only.
std::string truncated(double value) {
    if (std::isnan(value))
        return "0";
    const double t = std::trunc(value);
    if (t <= -9223372036854775808.0)
        return std::to_string(std::numeric_limits<long long>::min());
    if (t >= 9223372036854775808.0)
        return std::to_string(std::numeric_limits<long long>::max());
    return std::to_string(static_cast<long long>(t));
}

const char* flag(bool value) {
    return value ? "true" : "false";
}

} // namespace

void foldIntoOwner(const TabFoldDecision::Verdict& verdict, platform::WindowNumber window,
                   const ClaimWindow& claim, const FormerNumbersLookup& formerNumbers) {
    if (!verdict.folds())
        return;
    claim(window);
    if (verdict.owner)
        addFormer(formerNumbers, *verdict.owner, window);
}

void TabMergeLedger::note(platform::WindowNumber merged, std::optional<platform::WindowNumber> owner) {
    if (owner)
        merges_.emplace_back(merged, *owner);
}

void TabMergeLedger::apply(const FormerNumbersLookup& formerNumbers) const {
    for (const auto& [merged, owner] : merges_)
        addFormer(formerNumbers, owner, merged);
}

PhantomHealOwner PhantomHealOwner::find(const std::vector<Candidate>& seats,
                                        const WindowNumberSet& axWindowNumbers) {
    PhantomHealOwner result;
    for (const auto& seat : seats) {
        if (!axWindowNumbers.contains(seat.activeWindowNumber))
            continue;
        ++result.candidateCount;
        result.owner = seat;
    }
    if (result.candidateCount != 1)
        result.owner.reset();
    return result;
}

void PhantomHealOwner::heal(platform::WindowNumber released, const FormerNumbersLookup& formerNumbers) const {
    if (owner)
        addFormer(formerNumbers, owner->activeWindowNumber, released);
}

std::string tabFoldBoundsText(const std::optional<platform::Rect>& bounds) {
    if (!bounds)
        return "nil";
    return truncated(bounds->origin.x) + "," + truncated(bounds->origin.y) + " " +
           truncated(bounds->width()) + "x" + truncated(bounds->height());
}

std::string tabFoldSplitLine(platform::Pid pid, platform::WindowNumber window,
                             const std::optional<platform::Rect>& bounds, bool onScreen, bool inPool,
                             std::size_t poolSize,
                             const std::vector<TabFoldDecision::PlacedSeat>& placedSeats) {
    std::string placed;
    for (const auto& seat : placedSeats) {
        if (!placed.empty())
            placed += " ";
        std::string history;
        for (const auto number : seat.formerWindowNumbers) {
            history += (history.empty() ? "" : ", ") + std::to_string(number);
        }
        placed += "(cg=" + std::to_string(seat.activeWindowNumber) + " min=" + flag(seat.isMinimized) +
                  " b=[" + tabFoldBoundsText(seat.bounds) + "] hist=[" + history + "])";
    }
    return "[tabfold] 分裂点 pid=" + std::to_string(pid) +
           " 为 min 窗口新建座位 cg=" + std::to_string(window) + " b=[" + tabFoldBoundsText(bounds) +
           "] onScreen=" + flag(onScreen) + " shadow=" + flag(inPool) + " pool=" + std::to_string(poolSize) +
           " placed=" + placed;
}

std::string tabHealLine(platform::Pid pid, platform::WindowNumber released,
                        std::optional<platform::WindowNumber> owner) {
    return "[tabheal] 自愈 pid=" + std::to_string(pid) + " 释放幽灵座位 cg=" + std::to_string(released) +
           " 归入=" + (owner ? std::to_string(*owner) : std::string("无(歧义)"));
}

} // namespace wrenfold
