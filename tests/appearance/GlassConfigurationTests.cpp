#include "appearance/GlassLook.h"
#include "appearance/GlassPlatformBridge.h"
#include "appearance/VuzeLiquidGlassConfiguration.h"
#include "platform/Environment.h"

#include <gtest/gtest.h>

#include <vector>

namespace wrenfold {
namespace {

VuzeLiquidGlassConfiguration configurationWith(std::string variable, std::string value) {
    return VuzeLiquidGlassConfiguration::fromEnvironment(
        platform::Environment(platform::Environment::Variables{{std::move(variable), std::move(value)}}));
}

GlassPlatformBridge bridgeWithVariants() {
    return GlassPlatformBridge(std::nullopt, GlassPlatformBridge::GlassEffectView{true, true});
}

TEST(VuzeLiquidGlassConfiguration, DefaultsAndOverrides) {
    EXPECT_EQ(VuzeLiquidGlassConfiguration::fromEnvironment(platform::Environment()),
              VuzeLiquidGlassConfiguration{});

    EXPECT_EQ(configurationWith("VUZE_LIQUID_GLASS_BORDER_SPREAD", "0.4").borderCornerSpread, 2.2);
    EXPECT_EQ(configurationWith("VUZE_LIQUID_GLASS_BORDER_SPREAD", "6").borderCornerSpread, 6);
    EXPECT_EQ(configurationWith("VUZE_LIQUID_GLASS_DIMMING", " 0.2 ").dimmingOpacity, 0.2);
    EXPECT_EQ(configurationWith("VUZE_LIQUID_GLASS_CONTENT_INSET", "13").contentInset, 4);

    EXPECT_FALSE(configurationWith("VUZE_LIQUID_GLASS", " 0 ").isEnabled);
    EXPECT_TRUE(configurationWith("VUZE_LIQUID_GLASS", "false").isEnabled);

    struct Variant {
        std::string value;
        std::optional<int> expected;
    };
    for (const Variant& v : std::vector<Variant>{
             {"off", std::nullopt}, {"OFF", 3}, {"12", 12}, {"41", 3}, {"-1", 3}, {"", 3}, {" 0 ", 0}}) {
        EXPECT_EQ(configurationWith("VUZE_LIQUID_GLASS_SYSTEM_VARIANT", v.value).systemVariant, v.expected)
            << v.value;
    }
}

TEST(VuzeLiquidGlassConfiguration, ClampedWindowBlurRadius) {
    const auto blur = [](double radius) {
        VuzeLiquidGlassConfiguration configuration;
        configuration.windowBlurRadius = radius;
        return configuration.clampedWindowBlurRadius();
    };
    EXPECT_EQ(blur(10.5), 11u);
    EXPECT_EQ(blur(64), 64u);
    EXPECT_EQ(blur(80), 64u);
    EXPECT_EQ(blur(0.4), 0u);
    EXPECT_EQ(blur(0), std::nullopt);
    EXPECT_EQ(blur(-3), std::nullopt);
}

TEST(GlassLook, ResolvesTheVariantOnlyWhereTheSystemAcceptsOne) {
    const platform::Environment environment(
        {{"VUZE_LIQUID_GLASS_SYSTEM_VARIANT", "7"}, {"VUZE_LIQUID_GLASS_HIGHLIGHT_BOOST", "0"}});
    const GlassLook here = GlassLook::make(environment, GlassPlatformBridge());
    EXPECT_EQ(here.resolvedSystemGlassVariant, std::nullopt);
    EXPECT_FALSE(here.systemHasGlassEffect);
    EXPECT_EQ(GlassLook::make(environment, bridgeWithVariants()).resolvedSystemGlassVariant, 7);
    EXPECT_TRUE(here.isVuzeRefractionEnabled);
    EXPECT_FALSE(here.isHighlightBoostEnabled);
}

TEST(GlassLook, CompositeReport) {
    const GlassLook defaults = GlassLook::make(platform::Environment(), bridgeWithVariants());
    EXPECT_EQ(
        defaults.compositeReport(true),
        "[glass] taskbar composite active, clearTint=0.4, rim(peak=0.75 edge=0.5 cut=0.92 spread=2.2 w=0.5), "
        "background=0.0, windowBlur=0.0, systemVariant=3, vuzeRefraction=true, diagonalHighlight=true, "
        "highlightBoost=true");
    EXPECT_EQ(defaults.compositeReport(false), "[glass] composite unavailable; using NSVisualEffectView");

    const GlassLook here = GlassLook::make(platform::Environment(), GlassPlatformBridge());
    EXPECT_EQ(here.compositeReport(false), "[glass] enabled but macOS < 26; using NSVisualEffectView");
    EXPECT_NE(here.compositeReport(true)->find("systemVariant=off"), std::string::npos);

    const GlassLook off =
        GlassLook::make(platform::Environment(platform::Environment::Variables{{"VUZE_LIQUID_GLASS", "0"}}),
                        bridgeWithVariants());
    EXPECT_EQ(off.compositeReport(true), std::nullopt);
    EXPECT_EQ(off.compositeReport(false), std::nullopt);
}

TEST(GlassPlatformBridge, WindowBlurNeedsBothSymbolsAndAValidWindow) {
    std::vector<std::uint32_t> radii;
    GlassPlatformBridge::WindowBlurSymbols symbols{
        [] { return 7; },
        [&radii](std::int32_t connection, std::uint32_t window, std::uint32_t radius) {
            radii.push_back(radius);
            return connection == 7 && window == 42 ? 0 : 1;
        }};
    const GlassPlatformBridge bridge(symbols);
    EXPECT_TRUE(bridge.isSkyLightWindowBlurAvailable());
    EXPECT_TRUE(bridge.setWindowBackgroundBlurRadius(42, 100));
    EXPECT_TRUE(bridge.setWindowBackgroundBlurRadius(42, 0));
    EXPECT_FALSE(bridge.setWindowBackgroundBlurRadius(43, 5)); // refused by the window server
    EXPECT_FALSE(bridge.setWindowBackgroundBlurRadius(0, 5));
    EXPECT_FALSE(bridge.setWindowBackgroundBlurRadius(-1, 5));
    EXPECT_FALSE(bridge.setWindowBackgroundBlurRadius(std::int64_t{1} << 32, 5));
    EXPECT_EQ(radii, (std::vector<std::uint32_t>{64, 0, 5}));

    const GlassPlatformBridge here;
    EXPECT_FALSE(here.isSkyLightWindowBlurAvailable());
    EXPECT_FALSE(here.setWindowBackgroundBlurRadius(42, 10));
    EXPECT_FALSE(here.hasSystemGlassEffect());
    EXPECT_FALSE(here.glassEffectViewSupportsVariant());
    EXPECT_FALSE(here.glassEffectViewSupportsKeyStateHook());
    EXPECT_FALSE(
        GlassPlatformBridge(GlassPlatformBridge::WindowBlurSymbols{{}, symbols.setWindowBackgroundBlurRadius})
            .isSkyLightWindowBlurAvailable());
}

} // namespace
} // namespace wrenfold
