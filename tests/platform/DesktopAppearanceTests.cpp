#include "platform/DesktopAppearance.h"
#include "platform/ThemeNameDesktopAppearance.h"
#include "platform/host/gio/GioDesktopAppearance.h"
#include "platform/host/portal/PortalDesktopAppearance.h"
#include "platform/sim/SimDesktopAppearance.h"
#include "platform/sim/SimDesktopSettings.h"

#include <QDBusVariant>
#include <QVariant>

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include <chrono>
#include <functional>
#include <future>

#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace wrenfold::platform {
namespace {

TEST(DesktopAppearance, AThemeNameIsDarkWhenItSaysSo) {
    const std::pair<const char*, DesktopColorScheme> cases[] = {
        {"Adwaita-dark", DesktopColorScheme::dark},
        {"Arc-Dark", DesktopColorScheme::dark},
        {"Yaru-prussiangreen-dark", DesktopColorScheme::dark},
        {"HighContrastDark", DesktopColorScheme::dark},
        {"Adwaita", DesktopColorScheme::noPreference},
        {"", DesktopColorScheme::noPreference},
    };
    for (const auto& [name, scheme] : cases)
        EXPECT_EQ(colorSchemeOfThemeName(name), scheme) << name;
}

// The portal's color-scheme: 1 dark, 2 light, anything else no preference; its Read answers the value inside
// one variant more.
TEST(PortalDesktopAppearance, ReadsTheColourSchemeValueThroughItsVariants) {
    const auto wrapped = [](QVariant value, int times) {
        for (int i = 0; i < times; ++i)
            value = QVariant::fromValue(QDBusVariant(value));
        return value;
    };
    for (int times : {0, 1, 2}) {
        EXPECT_EQ(PortalDesktopAppearance::schemeOfValue(wrapped(QVariant(1u), times)),
                  DesktopColorScheme::dark);
        EXPECT_EQ(PortalDesktopAppearance::schemeOfValue(wrapped(QVariant(2u), times)),
                  DesktopColorScheme::light);
        EXPECT_EQ(PortalDesktopAppearance::schemeOfValue(wrapped(QVariant(0u), times)),
                  DesktopColorScheme::noPreference);
    }
    EXPECT_EQ(PortalDesktopAppearance::schemeOfValue(QVariant(7u)), DesktopColorScheme::noPreference);
    EXPECT_EQ(PortalDesktopAppearance::schemeOfValue(QVariant(QStringLiteral("dark"))),
              DesktopColorScheme::noPreference);
}

// The portal answers first; the theme's name speaks when the portal has no preference, and a turn of either
// is heard only when the combined answer turns.
TEST(FirstPreferenceDesktopAppearance, TheFirstSourceWithAPreferenceAnswers) {
    auto portal = std::make_unique<SimDesktopAppearance>();
    auto theme = std::make_unique<SimDesktopAppearance>();
    auto* portalSource = portal.get();
    auto* themeSource = theme.get();
    std::vector<std::unique_ptr<DesktopAppearance>> sources;
    sources.push_back(std::move(portal));
    sources.push_back(std::move(theme));
    FirstPreferenceDesktopAppearance combined(std::move(sources));
    int turns = 0;
    combined.onChange([&] { ++turns; });
    EXPECT_EQ(combined.colorScheme(), DesktopColorScheme::noPreference);
    themeSource->setColorScheme(DesktopColorScheme::dark);
    EXPECT_EQ(combined.colorScheme(), DesktopColorScheme::dark);
    EXPECT_EQ(turns, 1);
    portalSource->setColorScheme(DesktopColorScheme::dark); // the same answer
    EXPECT_EQ(turns, 1);
    portalSource->setColorScheme(DesktopColorScheme::light);
    EXPECT_EQ(combined.colorScheme(), DesktopColorScheme::light);
    EXPECT_EQ(turns, 2);
}

// The XSETTINGS theme's name: a dark-named theme asks for dark, and renaming it is heard at once.
TEST(ThemeNameDesktopAppearance, FollowsTheThemesName) {
    SimDesktopSettings settings;
    settings.set(std::string(kThemeNameSetting), std::string("Adwaita"));
    ThemeNameDesktopAppearance appearance(settings);
    int turns = 0;
    appearance.onChange([&] { ++turns; });
    EXPECT_EQ(appearance.colorScheme(), DesktopColorScheme::noPreference);
    settings.set(std::string(kThemeNameSetting), std::string("Adwaita-dark"));
    EXPECT_EQ(appearance.colorScheme(), DesktopColorScheme::dark);
    EXPECT_EQ(turns, 1);
    settings.set(std::string(kIconThemeNameSetting), std::string("Papirus")); // another setting
    EXPECT_EQ(turns, 1);
    settings.set(std::string(kThemeNameSetting), std::string("Adwaita"));
    EXPECT_EQ(turns, 2);
}

// Runs the default GLib context, where GSettings tells of changes, until `done` or a deadline.
bool iterateUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        g_main_context_iteration(nullptr, FALSE);
    }
    return true;
}

// The desktop interface's settings in memory, so a test neither reads nor writes the user's, and a writer of
// them; none where the installed schema has no colour scheme.
struct InMemoryInterfaceSettings {
    GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
    GSettingsBackend* backend = nullptr;
    GSettings* writer = nullptr;

    static std::unique_ptr<InMemoryInterfaceSettings> make() {
        auto made = std::make_unique<InMemoryInterfaceSettings>();
        GSettingsSchema* schema =
            made->schemas
                ? g_settings_schema_source_lookup(made->schemas, "org.gnome.desktop.interface", TRUE)
                : nullptr;
        const bool usable = schema && g_settings_schema_has_key(schema, "color-scheme");
        if (usable) {
            made->backend = g_memory_settings_backend_new();
            made->writer = g_settings_new_full(schema, made->backend, nullptr);
        }
        if (schema)
            g_settings_schema_unref(schema);
        return usable ? std::move(made) : nullptr;
    }
    ~InMemoryInterfaceSettings() {
        if (writer)
            g_object_unref(writer);
        if (backend)
            g_object_unref(backend);
    }
};

// GSettings' colour scheme answers first; "default" leaves it to the theme's name. Each turn of the answer is
// heard once, as another writer of the same settings makes it; a change that keeps the answer is not heard.
TEST(GioDesktopAppearance, FollowsTheColourSchemeThenTheThemesNameInGSettings) {
    const auto memory = InMemoryInterfaceSettings::make();
    if (!memory)
        GTEST_SKIP() << "gsettings-desktop-schemas 42 or later is not installed";
    GSettingsSchemaSource* schemas = memory->schemas;
    GSettingsBackend* backend = memory->backend;
    GSettings* writer = memory->writer;
    g_settings_set_string(writer, "color-scheme", "default");
    g_settings_set_string(writer, "gtk-theme", "Adwaita");
    {
        auto appearance = GioDesktopAppearance::open(schemas, backend);
        ASSERT_NE(appearance, nullptr);
        int turns = 0;
        appearance->onChange([&] { ++turns; });
        EXPECT_EQ(appearance->colorScheme(), DesktopColorScheme::noPreference);

        const std::tuple<const char*, const char*, DesktopColorScheme, int> steps[] = {
            {"gtk-theme", "Adwaita-dark", DesktopColorScheme::dark, 1},
            {"color-scheme", "prefer-light", DesktopColorScheme::light, 2},
            {"color-scheme", "prefer-dark", DesktopColorScheme::dark, 3},
            // Back to the theme's name, which is dark too: no turn.
            {"color-scheme", "default", DesktopColorScheme::dark, 3},
            {"gtk-theme", "Adwaita", DesktopColorScheme::noPreference, 4},
        };
        for (const auto& [key, value, scheme, turnsAfter] : steps) {
            SCOPED_TRACE(std::string(key) + "=" + value);
            g_settings_set_string(writer, key, value);
            g_settings_sync();
            EXPECT_TRUE(iterateUntil([&, &expected = turnsAfter] { return turns >= expected; }));
            EXPECT_EQ(appearance->colorScheme(), scheme);
            // Whatever else the context held is heard before the count is read.
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            EXPECT_EQ(turns, turnsAfter);
        }
    }
    // Without any schemas there is none, and no abort.
    EXPECT_EQ(GioDesktopAppearance::open(nullptr, nullptr), nullptr);
}

// The start opens GSettings' appearance on a thread of its own: its changes are still told on the thread that
// runs the default GLib context (the main thread, under Qt's event loop), and only there.
TEST(GioDesktopAppearance, OpenedOnAnotherThreadTellsItsChangesOnTheMainContext) {
    const auto memory = InMemoryInterfaceSettings::make();
    if (!memory)
        GTEST_SKIP() << "gsettings-desktop-schemas 42 or later is not installed";
    g_settings_set_string(memory->writer, "color-scheme", "prefer-dark");
    {
        auto appearance = std::async(std::launch::async, [&] {
                              return GioDesktopAppearance::open(memory->schemas, memory->backend);
                          }).get();
        ASSERT_NE(appearance, nullptr);
        EXPECT_EQ(appearance->colorScheme(), DesktopColorScheme::dark);
        std::vector<std::thread::id> toldOn;
        appearance->onChange([&] { toldOn.push_back(std::this_thread::get_id()); });
        g_settings_set_string(memory->writer, "color-scheme", "prefer-light");
        g_settings_sync();
        EXPECT_TRUE(iterateUntil([&] { return !toldOn.empty(); }));
        EXPECT_EQ(toldOn, std::vector{std::this_thread::get_id()});
        EXPECT_EQ(appearance->colorScheme(), DesktopColorScheme::light);
    }
}

} // namespace
} // namespace wrenfold::platform
