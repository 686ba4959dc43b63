#pragma once

#include "platform/DesktopAppearance.h"

#include <functional>

namespace wrenfold::platform {

// The simulated desktop's theme: a test turns it light or dark.
class SimDesktopAppearance final : public DesktopAppearance {
public:
    DesktopColorScheme colorScheme() const override { return scheme_; }
    void onChange(std::function<void()> changed) override { changed_ = std::move(changed); }

    // Turns the theme; the follower hears of it only when the scheme differs.
    void setColorScheme(DesktopColorScheme scheme) {
        if (scheme == scheme_)
            return;
        scheme_ = scheme;
        if (changed_)
            changed_();
    }

private:
    DesktopColorScheme scheme_ = DesktopColorScheme::noPreference;
    std::function<void()> changed_;
};

} // namespace wrenfold::platform
