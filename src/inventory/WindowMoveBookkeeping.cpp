#include "inventory/WindowMoveBookkeeping.h"

#include "model/EnvironmentSwitch.h"
#include "platform/Clock.h"

namespace wrenfold {

namespace {

std::string orNil(const std::optional<std::string>& value) {
    return value.value_or("nil");
}

const WindowEntry* seatOf(const AppEntry* app, platform::WindowNumber window) {
    return app ? app->seat(window) : nullptr;
}

} // namespace

std::string_view displayKeyHoldName(WindowMoveBookkeeping::DisplayKeyHold hold) {
    switch (hold) {
    case WindowMoveBookkeeping::DisplayKeyHold::none:
        return "none";
    case WindowMoveBookkeeping::DisplayKeyHold::brief:
        return "brief";
    case WindowMoveBookkeeping::DisplayKeyHold::untilVisible:
        return "untilVisible";
    }
    return "none";
}

WindowMoveBookkeeping::WindowMoveBookkeeping(const platform::Clock& clock,
                                             const platform::Environment& environment,
                                             platform::SystemLog& log, std::function<void()> republish)
    : clock_(clock), environment_(environment), trace_(log, "display-trace"),
      republish_(std::move(republish)) {}

bool WindowMoveBookkeeping::isDisplayKeyHeld(const WindowEntry& seat, platform::Date now) {
    return seat.displayUUIDHoldUntil && *seat.displayUUIDHoldUntil > now;
}

bool WindowMoveBookkeeping::displayTraceEnabled() {
    if (!displayTraceEnabled_)
        displayTraceEnabled_ = isEnabled(EnvironmentSwitch::displayTrace, environment_);
    return *displayTraceEnabled_;
}

void WindowMoveBookkeeping::noteNoWindowHome(std::string_view bundleIdentifier,
                                             const std::string& displayUUID,
                                             const std::vector<platform::Pid>& appOrder,
                                             const AppLookup& apps) {
    if (bundleIdentifier.empty())
        return;
    long matched = 0;
    bool changed = false;
    for (const auto pid : appOrder) {
        auto* app = apps(pid);
        if (!app || app->bundleIdentifier != bundleIdentifier)
            continue;
        ++matched;
        if (app->lastWindowDisplayUUID != displayUUID) {
            app->lastWindowDisplayUUID = displayUUID;
            changed = true;
        }
    }
    if (displayTraceEnabled()) {
        trace_.info("noteNoWindowHome bundle={} to={} matchedPIDs={} changed={}",
                    {platform::pub(std::string(bundleIdentifier)), platform::pub(displayUUID),
                     platform::pub(std::to_string(matched)), platform::pub(changed ? "true" : "false")});
    }
    if (changed)
        republish_();
}

bool WindowMoveBookkeeping::noteWindowMoved(platform::Pid pid, platform::WindowNumber window,
                                            const std::optional<std::string>& displayUUID,
                                            DisplayKeyHold hold, const AppLookup& apps) {
    auto* app = apps(pid);
    const auto* seat = seatOf(app, window);
    if (!seat)
        return false;
    std::optional<platform::Date> holdUntil;
    switch (hold) {
    case DisplayKeyHold::none:
        break;
    case DisplayKeyHold::brief:
        holdUntil = clock_.now().addingTimeInterval(kBriefHold);
        break;
    case DisplayKeyHold::untilVisible:
        holdUntil = kDistantFuture;
        break;
    }
    if (displayTraceEnabled()) {
        trace_.info("noteWindowMoved pid={} cg={} {} → {} hold={}",
                    {platform::pub(std::to_string(pid)), platform::pub(std::to_string(window)),
                     platform::pub(orNil(seat->displayUUID)), platform::pub(orNil(displayUUID)),
                     platform::pub(std::string(displayKeyHoldName(hold)))});
    }
    const bool displayChanged = seat->displayUUID != displayUUID;
    // The seats are edited only when this one changes: an edit of a table the settled round shares copies it.
    if (displayChanged || seat->displayUUIDHoldUntil != holdUntil) {
        auto& changed = app->windowsByID.edit().at(window);
        changed.displayUUIDHoldUntil = holdUntil;
        changed.displayUUID = displayUUID;
    }
    if (displayChanged)
        republish_();
    return true;
}

WindowMoveBookkeeping::FailedMoveVerdict WindowMoveBookkeeping::noteMoveFailed(
    platform::Pid pid, platform::WindowNumber window, const std::optional<std::string>& targetDisplayUUID,
    const std::optional<std::string>& originDisplayUUID, const WindowNumberSet& lastOnScreenWindowNumbers,
    const AppLookup& apps) {
    if (!seatOf(apps(pid), window))
        return FailedMoveVerdict::seatGone;
    if (lastOnScreenWindowNumbers.contains(window)) {
        noteWindowMoved(pid, window, originDisplayUUID, DisplayKeyHold::none, apps);
        return FailedMoveVerdict::rolledBack;
    }
    noteWindowMoved(pid, window, targetDisplayUUID, DisplayKeyHold::untilVisible, apps);
    return FailedMoveVerdict::pinnedToTarget;
}

} // namespace wrenfold
