#include "platform/DesktopAppearance.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace wrenfold::platform {

FirstPreferenceDesktopAppearance::FirstPreferenceDesktopAppearance(
    std::vector<std::unique_ptr<DesktopAppearance>> sources)
    : sources_(std::move(sources)), last_(DesktopColorScheme::noPreference) {
    last_ = colorScheme();
    for (const auto& source : sources_) {
        // A source's turn matters only when the answer of them all turns.
        source->onChange([this] { tellIfTurned(last_, colorScheme(), changed_); });
    }
}

DesktopColorScheme FirstPreferenceDesktopAppearance::colorScheme() const {
    for (const auto& source : sources_) {
        if (const DesktopColorScheme scheme = source->colorScheme();
            scheme != DesktopColorScheme::noPreference)
            return scheme;
    }
    return DesktopColorScheme::noPreference;
}

void tellIfTurned(DesktopColorScheme& last, DesktopColorScheme now, const std::function<void()>& changed) {
    if (now == last)
        return;
    last = now;
    if (changed)
        changed();
}

DesktopColorScheme colorSchemeOfThemeName(std::string_view name) {
    std::string lower(name);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("dark") != std::string::npos ? DesktopColorScheme::dark
                                                   : DesktopColorScheme::noPreference;
}

} // namespace wrenfold::platform
