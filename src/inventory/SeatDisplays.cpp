#include "inventory/SeatDisplays.h"

#include "platform/Clock.h"

#include <utility>

namespace wrenfold {

SeatDisplays::SeatDisplays(Services services, TrackedApps& apps, std::function<void()> republish)
    : services_(std::move(services)), apps_(apps),
      moveBookkeeping_(services_.clock, services_.environment, services_.systemLog, std::move(republish)) {
    readTable();
}

void SeatDisplays::readTable() {
    table_ = services_.tableProvider ? services_.tableProvider() : WindowDisplayAttribution::Table{};
    settled_.reset();
}

SeatDisplays::Walk SeatDisplays::forEachAttributableSeat(const std::vector<platform::Pid>& pids,
                                                         platform::Date now, const Attribution& attribute) {
    Walk walk;
    for (const auto pid : pids) {
        // Looked at without a touch: only a seat whose key changes is touched.
        const auto* app = std::as_const(apps_).find(pid);
        if (!app || app->entry.isHidden)
            continue;
        for (const auto number : app->entry.windowOrder) {
            const auto seat = app->entry.windowsByID->find(number);
            if (seat == app->entry.windowsByID->end() || seat->second.isMinimized)
                continue;
            if (WindowMoveBookkeeping::isDisplayKeyHeld(seat->second, now)) {
                walk.holding.insert(pid);
                continue;
            }
            if (auto display = attribute(seat->second)) {
                apps_.find(pid)->entry.windowsByID.edit().at(number).displayUUID = std::move(display);
                walk.changed = true;
            }
        }
    }
    return walk;
}

bool SeatDisplays::screenParametersChanged() {
    readTable();
    return forEachAttributableSeat(apps_.order(), services_.clock.now(),
                                   [this](const WindowEntry& seat) -> std::optional<platform::InternedText> {
                                       const auto display = table_.displayUUID(seat.bounds);
                                       if (!display || seat.displayUUID == display)
                                           return std::nullopt;
                                       return display;
                                   })
        .changed;
}

std::vector<platform::Pid> SeatDisplays::unsettled(const SharedCGWindowSnapshot& cgSnapshot) const {
    if (!settled_ || !cgSnapshot.isReferredToBy(settled_->cgSnapshot))
        return apps_.order();
    auto touched = apps_.touchedSince(settled_->mark);
    if (!touched)
        return apps_.order();
    touched->insert(settled_->holding.begin(), settled_->holding.end());
    return {touched->begin(), touched->end()};
}

bool SeatDisplays::reattribute(const SharedCGWindowSnapshot& cgSnapshot) {
    if (cgSnapshot->boundsByWindowID.empty() || table_.displays.empty())
        return false;
    std::map<platform::WindowNumber, std::string> pending;
    auto walk =
        forEachAttributableSeat(unsettled(cgSnapshot), services_.clock.now(),
                                [&](const WindowEntry& seat) -> std::optional<platform::InternedText> {
                                    const auto bounds = cgSnapshot->boundsByWindowID.find(seat.windowNumber);
                                    if (bounds == cgSnapshot->boundsByWindowID.end())
                                        return std::nullopt;
                                    auto display = table_.displayUUID(bounds->second);
                                    if (!display || seat.displayUUID == display)
                                        return std::nullopt;
                                    // A new display must be seen on two passes in a row before the key
                                    // follows it.
                                    if (const auto seen = pendingCGDisplayKeys_.find(seat.windowNumber);
                                        seen != pendingCGDisplayKeys_.end() && seen->second == *display)
                                        return display;
                                    pending.insert_or_assign(seat.windowNumber, std::move(*display));
                                    return std::nullopt;
                                });
    pendingCGDisplayKeys_ = std::move(pending);
    if (pendingCGDisplayKeys_.empty())
        settled_ = Settled{
            .cgSnapshot = cgSnapshot.reference(), .mark = apps_.mark(), .holding = std::move(walk.holding)};
    else
        settled_.reset();
    return walk.changed;
}

WindowMoveBookkeeping::AppLookup SeatDisplays::entryLookup() {
    return [this](platform::Pid pid) {
        auto* app = apps_.find(pid);
        return app ? &app->entry : nullptr;
    };
}

bool SeatDisplays::noteWindowMoved(platform::Pid pid, platform::WindowNumber window,
                                   const std::optional<std::string>& displayUUID,
                                   WindowMoveBookkeeping::DisplayKeyHold hold) {
    return moveBookkeeping_.noteWindowMoved(pid, window, displayUUID, hold, entryLookup());
}

WindowMoveBookkeeping::FailedMoveVerdict SeatDisplays::noteMoveFailed(
    platform::Pid pid, platform::WindowNumber window, const std::optional<std::string>& targetDisplayUUID,
    const std::optional<std::string>& originDisplayUUID, const WindowNumberSet& lastOnScreen) {
    return moveBookkeeping_.noteMoveFailed(pid, window, targetDisplayUUID, originDisplayUUID, lastOnScreen,
                                           entryLookup());
}

void SeatDisplays::noteNoWindowHome(std::string_view bundleIdentifier, const std::string& displayUUID) {
    moveBookkeeping_.noteNoWindowHome(bundleIdentifier, displayUUID, apps_.order(), entryLookup());
}

} // namespace wrenfold
