#include "platform/host/gio/GioDesktopAppearance.h"

#include <gio/gio.h>

#include <string>

namespace wrenfold::platform {

namespace {
constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kColorScheme = "color-scheme";
constexpr const char* kThemeName = "gtk-theme";

std::string stringSetting(GSettings* settings, const char* key) {
    gchar* value = g_settings_get_string(settings, key);
    std::string text = value ? value : "";
    g_free(value);
    return text;
}
} // namespace

std::unique_ptr<GioDesktopAppearance> GioDesktopAppearance::open(GSettingsSchemaSource* schemas,
                                                                 GSettingsBackend* backend) {
    if (!schemas)
        return nullptr;
    GSettingsSchema* schema = g_settings_schema_source_lookup(schemas, kSchema, TRUE);
    if (!schema)
        return nullptr;
    // A schema older than the colour-scheme key still names the theme.
    const bool hasColorScheme = g_settings_schema_has_key(schema, kColorScheme) != FALSE;
    const bool hasTheme = g_settings_schema_has_key(schema, kThemeName) != FALSE;
    GSettings* settings =
        hasColorScheme || hasTheme ? g_settings_new_full(schema, backend, nullptr) : nullptr;
    g_settings_schema_unref(schema);
    if (!settings)
        return nullptr;
    return std::unique_ptr<GioDesktopAppearance>(
        new GioDesktopAppearance(settings, hasColorScheme, hasTheme));
}

GioDesktopAppearance::GioDesktopAppearance(GSettings* settings, bool hasColorScheme, bool hasTheme)
    : settings_(settings), hasColorScheme_(hasColorScheme), hasTheme_(hasTheme),
      last_(DesktopColorScheme::noPreference) {
    // Connected before the first read: GSettings tells of a key's change only once it was read with a handler
    // connected.
    handler_ = g_signal_connect_swapped(
        settings_, "changed",
        G_CALLBACK(+[](GioDesktopAppearance* self, const gchar*) { self->settingsChanged(); }), this);
    last_ = colorScheme();
}

GioDesktopAppearance::~GioDesktopAppearance() {
    g_signal_handler_disconnect(settings_, handler_);
    g_object_unref(settings_);
}

DesktopColorScheme GioDesktopAppearance::colorScheme() const {
    if (hasColorScheme_) {
        const std::string scheme = stringSetting(settings_, kColorScheme);
        if (scheme == "prefer-dark")
            return DesktopColorScheme::dark;
        if (scheme == "prefer-light")
            return DesktopColorScheme::light;
    }
    return hasTheme_ ? colorSchemeOfThemeName(stringSetting(settings_, kThemeName))
                     : DesktopColorScheme::noPreference;
}

void GioDesktopAppearance::settingsChanged() {
    tellIfTurned(last_, colorScheme(), changed_);
}

} // namespace wrenfold::platform
