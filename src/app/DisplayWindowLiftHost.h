#pragma once

#include "windowlift/WindowLiftAvoidanceContext.h"

namespace wrenfold {

namespace platform {
class Displays;
}
class AppSettingsStore;

// Window lift's view of the strips until the panels report their own: one strip along the bottom of the main
// display, as tall as the strip-height setting, shown unless edge auto-hide is on (a strip that hides on its
// own covers nothing). Main thread.
class DisplayWindowLiftHost final : public WindowLiftAvoidanceHost {
public:
    DisplayWindowLiftHost(const platform::Displays& displays, const AppSettingsStore& settings)
        : displays_(displays), settings_(settings) {}

    std::vector<WindowLiftAvoidanceContext> windowLiftAvoidanceContexts() const override;

private:
    const platform::Displays& displays_;
    const AppSettingsStore& settings_;
};

} // namespace wrenfold
