#pragma once

#include "app/PermissionPresentation.h"

#include <QString>

#include <optional>
#include <vector>

namespace wrenfold {

// What the permission window shows for a presentation, as localized text; the window only lays it out.
struct PermissionOnboardingContent {
    enum class Button { quit, checkAgain, openSystemSettings, retry, openApplicationsFolder };

    QString icon;
    QString title;
    QString subtitle;
    QString body;
    // Shown only while the permission seems stuck.
    std::optional<QString> resetText;
    // In order; empty means a progress indicator stands in their place.
    std::vector<Button> buttons;

    // No presentation reads like waiting.
    static PermissionOnboardingContent of(const std::optional<PermissionPresentation>& presentation,
                                          int systemMajorVersion);
    // Where the Accessibility switch lives on the given system.
    static QString settingsPath(int systemMajorVersion);
    static QString buttonTitle(Button button);
};

} // namespace wrenfold
