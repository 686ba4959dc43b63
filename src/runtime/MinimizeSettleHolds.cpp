#include "runtime/MinimizeSettleHolds.h"

#include "model/MinimizeSettleGate.h"
#include "platform/Clock.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace wrenfold {

MinimizeSettleHolds::MinimizeSettleHolds(const platform::Clock& clock, platform::Scheduler& scheduler,
                                         Hooks hooks)
    : clock_(clock), scheduler_(scheduler), hooks_(std::move(hooks)) {}

void MinimizeSettleHolds::dispatch(const PlatformActionRequest& request, const UserIntent& intent) {
    const auto& windowID = *request.windowID;
    const auto now = clock_.uptime();
    if (request.kind == ActionKind::minimizeWindow) {
        if (MinimizeSettleGate::recordsMinimize(request))
            recentMinimizeAtByWindowID_.insert_or_assign(windowID, now);
        hooks_.send(request, intent);
        return;
    }
    const auto recent = recentMinimizeAtByWindowID_.find(windowID);
    const std::optional<platform::TimeInterval> anchor =
        recent == recentMinimizeAtByWindowID_.end() ? std::nullopt : std::optional(recent->second);
    const auto verdict =
        MinimizeSettleGate::decide(request.kind, anchor, hooks_.showsMinimized(windowID), now);
    if (verdict.isDispatchNow()) {
        hooks_.send(request, intent);
        return;
    }
    hooks_.mark(request.windowID, "settleGate", "hold");
    auto& held = held_[windowID];
    held = HeldAction{intent, request, *anchor, ++generation_, {}};
    hold(windowID, held, *verdict.holdUntil);
}

void MinimizeSettleHolds::hold(const WindowID& windowID, HeldAction& held, platform::TimeInterval until) {
    // The handle lives in the held action, so dropping the action (or this object) cancels the timer.
    held.workItem =
        scheduler_.after(std::max(0.0, until - clock_.uptime()),
                         [this, windowID, generation = held.generation] { fire(windowID, generation); });
}

std::optional<WindowID> MinimizeSettleHolds::cancel(const WindowID& windowID) {
    auto node = held_.extract(windowID); // cancels its timer
    if (!node)
        return std::nullopt;
    return node.mapped().intent.windowID;
}

void MinimizeSettleHolds::fire(const WindowID& windowID, std::uint64_t generation) {
    const auto held = held_.find(windowID);
    if (held == held_.end() || held->second.generation != generation)
        return;
    const auto now = clock_.uptime();
    const auto verdict = MinimizeSettleGate::decide(held->second.request.kind, held->second.anchor,
                                                    hooks_.showsMinimized(windowID), now);
    if (!verdict.isDispatchNow()) {
        // The timer fired early: wait for the rest.
        hold(windowID, held->second, *verdict.holdUntil);
        return;
    }
    release(windowID);
}

void MinimizeSettleHolds::flush(platform::TimeInterval now) {
    std::erase_if(recentMinimizeAtByWindowID_,
                  [now](const auto& entry) { return now - entry.second >= kRecentMinimizeWindow; });
    std::vector<WindowID> due;
    for (const auto& [windowID, held] : held_) {
        if (MinimizeSettleGate::decide(held.request.kind, held.anchor, hooks_.showsMinimized(windowID), now)
                .isDispatchNow())
            due.push_back(windowID);
    }
    for (const auto& windowID : due)
        release(windowID);
}

void MinimizeSettleHolds::release(const WindowID& windowID) {
    auto node = held_.extract(windowID);
    node.mapped().workItem.cancel();
    hooks_.mark(node.mapped().request.windowID, "settleGateFlush",
                hooks_.showsMinimized(windowID) ? "confirmed" : "cap");
    hooks_.send(node.mapped().request, node.mapped().intent);
}

bool MinimizeSettleHolds::wasRecentlyMinimized(const WindowID& windowID, platform::TimeInterval now) const {
    const auto recent = recentMinimizeAtByWindowID_.find(windowID);
    if (recent == recentMinimizeAtByWindowID_.end())
        return false;
    const auto age = now - recent->second;
    return age >= 0 && age < kRecentMinimizeWindow;
}

void MinimizeSettleHolds::clear() {
    held_.clear();
    recentMinimizeAtByWindowID_.clear();
}

} // namespace wrenfold
