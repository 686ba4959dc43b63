#include "settings/SettingsTab.h"

#include "settings/SettingsText.h"

namespace wrenfold {

std::string SettingsTabs::title(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::general:
        return settingsString("General");
    case SettingsTab::advanced:
        return settingsString("Advanced");
    case SettingsTab::feedback:
        return settingsString("Feedback");
    case SettingsTab::diagnostics:
        return settingsString("Diagnostics");
    case SettingsTab::about:
        return settingsString("About");
    }
    return {};
}

std::string_view SettingsTabs::symbolName(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::general:
        return "gearshape";
    case SettingsTab::advanced:
        return "wrench.and.screwdriver";
    case SettingsTab::feedback:
        return "paperplane";
    case SettingsTab::diagnostics:
        return "stethoscope";
    case SettingsTab::about:
        return "info.circle";
    }
    return {};
}

} // namespace wrenfold
