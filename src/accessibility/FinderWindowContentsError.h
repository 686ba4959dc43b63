#pragma once

#include <QString>

namespace wrenfold {

// Why a Finder window's folder cannot be resolved.
enum class FinderWindowContentsError {
    missingAccessibilityPermission,
    missingFinderProcess,
    missingWindowID,
    windowNotFound,
    unsupportedWindow,
    automationPermissionRequired,
};

// The text shown to the user, translated when the application carries a translation.
QString localizedDescription(FinderWindowContentsError error);

} // namespace wrenfold
