#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "platform/DesktopAppearance.h"
#include "stores/AppSettingsStore.h"

class QPalette;

namespace wrenfold {

// The application's appearance, the one setting every window follows: `system` leaves the colours to the
// platform's theme; `light` and `dark` force that scheme on every window of the process. It is carried by the
// application palette, so standard widgets follow it and a view reads its scheme from its own palette.
void applyAppearanceMode(AppearanceMode mode);
// The same, where `system` takes the scheme the desktop's theme asks for when it asks for one.
void applyAppearanceMode(AppearanceMode mode, platform::DesktopColorScheme desktop);

// The colour scheme a palette draws in: dark when its window colour is dark.
ColorScheme colorScheme(const QPalette& palette);

} // namespace wrenfold
