#include "accessibility/FinderWindowContentsError.h"

#include <QCoreApplication>

namespace wrenfold {

QString localizedDescription(FinderWindowContentsError error) {
    const char* text = "";
    switch (error) {
    case FinderWindowContentsError::missingAccessibilityPermission:
        text = "Accessibility permission required";
        break;
    case FinderWindowContentsError::missingFinderProcess:
        text = "Finder is temporarily unavailable";
        break;
    case FinderWindowContentsError::missingWindowID:
    case FinderWindowContentsError::windowNotFound:
        text = "Can\u2019t locate this Finder window";
        break;
    case FinderWindowContentsError::unsupportedWindow:
        text = "This Finder window isn\u2019t supported";
        break;
    case FinderWindowContentsError::automationPermissionRequired:
        text = "Permission to control Finder is required";
        break;
    }
    // The English text is the key, and the fallback when no translation is installed.
    return QCoreApplication::translate("FinderWindowContentsError", text);
}

} // namespace wrenfold
