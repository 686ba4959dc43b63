#pragma once

#include "platform/DesktopAppearance.h"
#include "platform/DesktopSettings.h"

#include <functional>

namespace wrenfold::platform {

// The light or dark choice the desktop's theme name tells ("Net/ThemeName" of its settings): dark for a
// dark-named theme, no preference otherwise. Followed as the settings change.
class ThemeNameDesktopAppearance final : public DesktopAppearance {
public:
    // `settings` outlives this.
    explicit ThemeNameDesktopAppearance(DesktopSettings& settings);

    DesktopColorScheme colorScheme() const override;
    void onChange(std::function<void()> changed) override { changed_ = std::move(changed); }

private:
    DesktopSettings& settings_;
    DesktopColorScheme last_;
    std::function<void()> changed_;
    // Last: ends before what its handler reads.
    WorkspaceObservation observation_;
};

} // namespace wrenfold::platform
