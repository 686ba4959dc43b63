#include "platform/ThemeNameDesktopAppearance.h"

#include <algorithm>

namespace wrenfold::platform {

ThemeNameDesktopAppearance::ThemeNameDesktopAppearance(DesktopSettings& settings)
    : settings_(settings), last_(colorScheme()) {
    observation_ = settings_.observeChanges([this](const std::vector<std::string>& names) {
        if (std::ranges::find(names, kThemeNameSetting) == names.end())
            return;
        tellIfTurned(last_, colorScheme(), changed_);
    });
}

DesktopColorScheme ThemeNameDesktopAppearance::colorScheme() const {
    const auto name = settings_.text(kThemeNameSetting);
    return name ? colorSchemeOfThemeName(*name) : DesktopColorScheme::noPreference;
}

} // namespace wrenfold::platform
