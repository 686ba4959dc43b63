#include "inventory/SeatDisplays.h"

#include "platform/Clock.h"

namespace wrenfold {

SeatDisplays::SeatDisplays(Services services, TrackedApps& apps, std::function<void()> republish)
    : services_(std::move(services)), apps_(apps),
      moveBookkeeping_(services_.clock, services_.environment, services_.systemLog, std::move(republish)) {
    readTable();
}

void SeatDisplays::readTable() {
    table_ = services_.tableProvider ? services_.tableProvider() : WindowDisplayAttribution::Table{};
}

bool SeatDisplays::forEachAttributableSeat(platform::Date now,
                                           const std::function<bool(WindowEntry&)>& attribute) {
    bool changed = false;
    for (const auto pid : apps_.order()) {
        auto* app = apps_.find(pid);
        if (!app || app->entry.isHidden)
            continue;
        for (const auto number : app->entry.windowOrder) {
            const auto seat = app->entry.windowsByID.find(number);
            if (seat == app->entry.windowsByID.end() || seat->second.isMinimized ||
                WindowMoveBookkeeping::isDisplayKeyHeld(seat->second, now))
                continue;
            changed = attribute(seat->second) || changed;
        }
    }
    return changed;
}

bool SeatDisplays::screenParametersChanged() {
    readTable();
    return forEachAttributableSeat(services_.clock.now(), [this](WindowEntry& seat) {
        const auto display = table_.displayUUID(seat.bounds);
        if (!display || seat.displayUUID == display)
            return false;
        seat.displayUUID = display;
        return true;
    });
}

bool SeatDisplays::reattribute(const AppTrackerCGWindowSnapshot& cgSnapshot) {
    if (cgSnapshot.boundsByWindowID.empty() || table_.displays.empty())
        return false;
    std::map<platform::WindowNumber, std::string> pending;
    const bool changed = forEachAttributableSeat(services_.clock.now(), [&](WindowEntry& seat) {
        const auto bounds = cgSnapshot.boundsByWindowID.find(seat.windowNumber);
        if (bounds == cgSnapshot.boundsByWindowID.end())
            return false;
        const auto display = table_.displayUUID(bounds->second);
        if (!display || seat.displayUUID == display)
            return false;
        // A new display must be seen on two passes in a row before the key follows it.
        if (const auto seen = pendingCGDisplayKeys_.find(seat.windowNumber);
            seen != pendingCGDisplayKeys_.end() && seen->second == *display) {
            seat.displayUUID = display;
            return true;
        }
        pending.insert_or_assign(seat.windowNumber, *display);
        return false;
    });
    pendingCGDisplayKeys_ = std::move(pending);
    return changed;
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
