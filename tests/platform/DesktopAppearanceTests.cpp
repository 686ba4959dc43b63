#include "platform/DesktopAppearance.h"
#include "platform/ThemeNameDesktopAppearance.h"
#include "platform/host/portal/PortalDesktopAppearance.h"
#include "platform/sim/SimDesktopAppearance.h"
#include "platform/sim/SimDesktopSettings.h"

#include <QDBusVariant>
#include <QVariant>

#include <memory>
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

} // namespace
} // namespace wrenfold::platform
