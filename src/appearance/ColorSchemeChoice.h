#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "stores/AppSettingsStore.h"

namespace wrenfold {

// The colour scheme the views draw in for the user's appearance choice; "system" follows the palette the
// desktop gives the application (dark when its window colour is dark).
ColorScheme colorSchemeFor(AppearanceMode mode);

} // namespace wrenfold
