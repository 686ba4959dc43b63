#include "inventory/AppTracker.h"
#include "platform/Clock.h"

namespace wrenfold {

WindowDisplayAttribution::Table AppTracker::readDisplayTable() const {
    return services_.displayTableProvider ? services_.displayTableProvider()
                                          : WindowDisplayAttribution::Table{};
}

bool AppTracker::forEachAttributableSeat(platform::Date now,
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

void AppTracker::handleScreenParametersChange() {
    displayTable_ = readDisplayTable();
    const bool changed = forEachAttributableSeat(now(), [this](WindowEntry& seat) {
        const auto display = displayTable_.displayUUID(seat.bounds);
        if (!display || seat.displayUUID == display)
            return false;
        seat.displayUUID = display;
        return true;
    });
    if (changed)
        rebuildSnapshot(lastOnScreenCGIDs_);
}

bool AppTracker::reattributeDisplays(const AppTrackerCGWindowSnapshot& cgSnapshot) {
    if (cgSnapshot.boundsByWindowID.empty() || displayTable_.displays.empty())
        return false;
    std::map<platform::WindowNumber, std::string> pending;
    const bool changed = forEachAttributableSeat(now(), [&](WindowEntry& seat) {
        const auto bounds = cgSnapshot.boundsByWindowID.find(seat.windowNumber);
        if (bounds == cgSnapshot.boundsByWindowID.end())
            return false;
        const auto display = displayTable_.displayUUID(bounds->second);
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

bool AppTracker::noteWindowMoved(platform::Pid pid, platform::WindowNumber window,
                                 const std::optional<std::string>& displayUUID,
                                 WindowMoveBookkeeping::DisplayKeyHold hold) {
    return moveBookkeeping_.noteWindowMoved(pid, window, displayUUID, hold, entryLookup());
}

WindowMoveBookkeeping::FailedMoveVerdict
AppTracker::noteMoveFailed(platform::Pid pid, platform::WindowNumber window,
                           const std::optional<std::string>& targetDisplayUUID,
                           const std::optional<std::string>& originDisplayUUID) {
    return moveBookkeeping_.noteMoveFailed(pid, window, targetDisplayUUID, originDisplayUUID,
                                           lastOnScreenCGIDs_, entryLookup());
}

void AppTracker::noteNoWindowHome(std::string_view bundleIdentifier, const std::string& displayUUID) {
    moveBookkeeping_.noteNoWindowHome(bundleIdentifier, displayUUID, apps_.order(), entryLookup());
}

} // namespace wrenfold
