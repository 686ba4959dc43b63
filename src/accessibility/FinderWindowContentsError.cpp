#include "accessibility/FinderWindowContentsError.h"

#include "platform/DesktopRoles.h"

#include <QCoreApplication>

namespace wrenfold {

QString localizedDescription(FinderWindowContentsError error) {
    const char* text = "";
    switch (error) {
    case FinderWindowContentsError::missingAccessibilityPermission:
        text = "Accessibility permission required";
        break;
    case FinderWindowContentsError::missingFinderProcess:
        text = "%1 is temporarily unavailable";
        break;
    case FinderWindowContentsError::missingWindowID:
    case FinderWindowContentsError::windowNotFound:
        text = "Can\u2019t locate this %1 window";
        break;
    case FinderWindowContentsError::unsupportedWindow:
        text = "This %1 window isn\u2019t supported";
        break;
    case FinderWindowContentsError::automationPermissionRequired:
        text = "Permission to control %1 is required";
        break;
    }
    // The English text is the key, and the fallback when no translation is installed.
    return QCoreApplication::translate("FinderWindowContentsError", text)
        .replace(QStringLiteral("%1"), QString::fromStdString(platform::fileManagerName()));
}

} // namespace wrenfold
