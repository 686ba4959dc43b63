#include "platform/host/gio/GioDisplayPreferences.h"

#include <gio/gio.h>

#include <optional>

namespace wrenfold::platform {

namespace {
// A boolean key of an installed schema; none when the schema or the key is missing (GSettings aborts the
// process on an unknown schema, so it is looked up first).
std::optional<bool> booleanSetting(const char* schemaId, const char* key) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return std::nullopt;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
    if (!schema)
        return std::nullopt;
    std::optional<bool> value;
    if (g_settings_schema_has_key(schema, key)) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        value = g_settings_get_boolean(settings, key) != FALSE;
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return value;
}
} // namespace

AccessibilityDisplayOptions GioDisplayPreferences::accessibilityDisplayOptions() const {
    AccessibilityDisplayOptions options;
    if (const auto animations = booleanSetting("org.gnome.desktop.interface", "enable-animations"))
        options.reduceMotion = !*animations;
    options.highContrast =
        booleanSetting("org.gnome.desktop.a11y.interface", "high-contrast")
            .value_or(booleanSetting("org.gnome.desktop.interface", "high-contrast").value_or(false));
    return options;
}

std::optional<bool> GioDisplayPreferences::eventSounds() const {
    return booleanSetting("org.gnome.desktop.sound", "event-sounds");
}

} // namespace wrenfold::platform
