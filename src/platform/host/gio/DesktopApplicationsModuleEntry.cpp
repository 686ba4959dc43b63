#include "platform/host/gio/GioDesktopAppearance.h"
#include "platform/host/gio/GioDesktopApplications.h"
#include "platform/host/gio/GioDisplayPreferences.h"

#include <gio/gio.h>

// What the executable looks up when the X11 session starts (see DesktopApplicationsModule.h).
extern "C" __attribute__((visibility("default"))) wrenfold::platform::DesktopApplications*
wrenfold_desktop_applications_create(const std::vector<std::filesystem::path>& dataDirectories) {
    return new wrenfold::platform::GioDesktopApplications(dataDirectories);
}

extern "C" __attribute__((visibility("default"))) wrenfold::platform::DisplayPreferences*
wrenfold_display_preferences_create() {
    return new wrenfold::platform::GioDisplayPreferences();
}

extern "C" __attribute__((visibility("default"))) wrenfold::platform::DesktopAppearance*
wrenfold_desktop_appearance_create() {
    return wrenfold::platform::GioDesktopAppearance::open(g_settings_schema_source_get_default(), nullptr)
        .release();
}
