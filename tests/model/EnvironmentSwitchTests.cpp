#include "model/EnvironmentSwitch.h"
#include "model/SwitchValues.h"
#include "platform/Environment.h"
#include "platform/sim/MemoryUserDefaults.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace wrenfold;
using namespace wrenfold::switchvalues;
using platform::Environment;

namespace {

EnvironmentSwitch switchNumber(std::size_t number) {
    return static_cast<EnvironmentSwitch>(number);
}

Environment with(EnvironmentSwitch environmentSwitch, std::string value) {
    return Environment(
        Environment::Variables{{std::string(variableName(environmentSwitch)), std::move(value)}});
}

TEST(EnvironmentSwitch, TableHasEightyOneDistinctNamesInNumberOrder) {
    std::set<std::string_view> names;
    for (std::size_t n = 0; n < kEnvironmentSwitchCount; ++n) {
        const std::string_view name = variableName(switchNumber(n));
        EXPECT_TRUE(name.starts_with("VUZE_")) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), kEnvironmentSwitchCount);
    EXPECT_EQ(variableName(EnvironmentSwitch::issueLog), "VUZE_ISSUE_LOG");
    EXPECT_EQ(variableName(EnvironmentSwitch::staleActiveGuard), "VUZE_STALE_ACTIVE_GUARD");
    EXPECT_EQ(variableName(EnvironmentSwitch::finderReopenEvent), "VUZE_FINDER_REOPEN_EVENT");
    EXPECT_EQ(variableName(EnvironmentSwitch::displayTrace), "VUZE_DISPLAY_TRACE");
    EXPECT_EQ(variableName(EnvironmentSwitch::simulateNoDestroy), "VUZE_SIMULATE_NO_DESTROY");
    EXPECT_EQ(variableName(EnvironmentSwitch::reconcileAxTimeoutMs), "VUZE_RECONCILE_AX_TIMEOUT_MS");
    EXPECT_EQ(variableName(EnvironmentSwitch::updateFeedUrl), "VUZE_UPDATE_FEED_URL");
}

TEST(EnvironmentSwitch, EachSwitchHasTheKindItsOwnerExpects) {
    std::map<SwitchKind, std::size_t> counts;
    for (std::size_t n = 0; n < kEnvironmentSwitchCount; ++n) {
        ++counts[switchKind(switchNumber(n))];
    }
    EXPECT_EQ(counts,
              (std::map<SwitchKind, std::size_t>{
                  {SwitchKind::onByDefault, 40}, {SwitchKind::offByDefault, 14}, {SwitchKind::valued, 27}}));
    struct Case {
        EnvironmentSwitch environmentSwitch;
        SwitchKind kind;
    } cases[] = {
        {EnvironmentSwitch::issueLog, SwitchKind::onByDefault},
        {EnvironmentSwitch::finderReopenEvent, SwitchKind::onByDefault},
        {EnvironmentSwitch::displayTrace, SwitchKind::offByDefault},
        {EnvironmentSwitch::simulateNoDestroy, SwitchKind::offByDefault},
        {EnvironmentSwitch::reconcileAxTimeoutMs, SwitchKind::valued},
        {EnvironmentSwitch::updateFeedUrl, SwitchKind::valued},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(switchKind(c.environmentSwitch), c.kind) << variableName(c.environmentSwitch);
    }
}

TEST(EnvironmentSwitch, EachKindsRuleForEveryValue) {
    struct Case {
        std::optional<std::string> value;
        bool onByDefault;
        bool offByDefault;
        bool valued;
    } cases[] = {
        {std::nullopt, true, false, false},
        {"", true, false, true},
        {" 0", true, false, true},
        {"0", false, false, true},
        {"00", true, false, true},
        {"0 ", true, false, true},
        {"1", true, true, true},
        {"01", true, false, true},
        {"true", true, false, true},
        {"false", true, false, true},
    };
    for (const auto& c : cases) {
        for (std::size_t n = 0; n < kEnvironmentSwitchCount; ++n) {
            const EnvironmentSwitch environmentSwitch = switchNumber(n);
            Environment environment;
            if (c.value) {
                environment.set(variableName(environmentSwitch), *c.value);
            }
            const SwitchKind kind = switchKind(environmentSwitch);
            const bool expected = kind == SwitchKind::onByDefault    ? c.onByDefault
                                  : kind == SwitchKind::offByDefault ? c.offByDefault
                                                                     : c.valued;
            EXPECT_EQ(isEnabled(environmentSwitch, environment), expected)
                << variableName(environmentSwitch) << "=" << c.value.value_or("<absent>");
            EXPECT_EQ(stringValue(environmentSwitch, environment), c.value);
        }
    }
}

TEST(SwitchValues, AllAbsentGiveTheDefaults) {
    const Environment empty;
    platform::MemoryUserDefaults defaults;
    EXPECT_TRUE(liquidGlass(empty));
    EXPECT_EQ(reconcileAxTimeout(empty), 0.1);
    EXPECT_EQ(seedAxTimeout(empty), 0.1);
    EXPECT_EQ(dragFlightRange(empty), std::nullopt);
    EXPECT_EQ(labelAnimation(empty), LabelAnimation{});
    EXPECT_FALSE(inventoryLog(empty, defaults));
    EXPECT_EQ(panelLevel(empty), std::nullopt);
    EXPECT_EQ(panelMaterial(empty), std::nullopt);
    EXPECT_EQ(stackPopupSnapshot(empty), std::nullopt);
    EXPECT_EQ(panelSaturation(empty, 1.8), 1);
    EXPECT_FALSE(panelThickness(empty));
    EXPECT_EQ(chipPillFill(empty), std::nullopt);
    EXPECT_EQ(labelInactiveOpacity(empty), std::nullopt);
    EXPECT_EQ(shelfTile(empty), std::nullopt);
    EXPECT_EQ(glassConfiguration(empty), GlassConfiguration{});
    EXPECT_EQ(glassConfiguration(empty).backgroundPlateOpacity, 0.001);
    EXPECT_EQ(systemGlassVariant(empty), 3);
    EXPECT_EQ(updateFeedURL(empty), std::nullopt);
}

TEST(SwitchValues, AccessibilityTimeouts) {
    struct Case {
        std::string value;
        std::optional<double> seconds;
    } cases[] = {
        {"250", 0.25}, {"+250", 0.25}, {"0", std::nullopt}, {"-5", std::nullopt},          {"abc", 0.1},
        {"2.5", 0.1},  {"", 0.1},      {" 250", 0.1},       {"99999999999999999999", 0.1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reconcileAxTimeout(with(EnvironmentSwitch::reconcileAxTimeoutMs, c.value)), c.seconds)
            << c.value;
        EXPECT_EQ(seedAxTimeout(with(EnvironmentSwitch::seedAxTimeoutMs, c.value)), c.seconds) << c.value;
    }
}

TEST(SwitchValues, DragFlightRangeNeedsTwoPositiveOrderedNumbers) {
    EXPECT_EQ(dragFlightRange(with(EnvironmentSwitch::dragFlightMs, " 120 , 300\t")),
              (DragFlightRange{0.12, 0.3}));
    EXPECT_EQ(dragFlightRange(with(EnvironmentSwitch::dragFlightMs, "200,200")), (DragFlightRange{0.2, 0.2}));
    for (const char* ignored : {"300,120", "0,200", "200", "100,200,300", "a,200", "100,inf", ""}) {
        EXPECT_EQ(dragFlightRange(with(EnvironmentSwitch::dragFlightMs, ignored)), std::nullopt) << ignored;
    }
}

TEST(SwitchValues, LabelAnimationTakesFiveNumbersOrTheBuiltInCurve) {
    EXPECT_EQ(labelAnimation(with(EnvironmentSwitch::labelAnim, "300,0.2,-0.5,1,1.5")),
              (LabelAnimation{0.3, 0.2, -0.5, 1, 1.5}));
    for (const char* ignored :
         {"0,0.5,0,0.15,1", "300,1.2,0,0.15,1", "300,0.5,0,-0.1,1", "300,0.5,0,0.15", "x"}) {
        EXPECT_EQ(labelAnimation(with(EnvironmentSwitch::labelAnim, ignored)), LabelAnimation{}) << ignored;
    }
}

TEST(SwitchValues, InventoryLogFallsBackToTheUserDefault) {
    platform::MemoryUserDefaults defaults;
    defaults.set("InventoryLog", true);
    EXPECT_TRUE(inventoryLog(with(EnvironmentSwitch::inventoryLog, "1"), defaults));
    EXPECT_FALSE(inventoryLog(with(EnvironmentSwitch::inventoryLog, "0"), defaults));
    EXPECT_TRUE(inventoryLog(with(EnvironmentSwitch::inventoryLog, "yes"), defaults));
    EXPECT_TRUE(inventoryLog(Environment{}, defaults));
    defaults.set("InventoryLog", false);
    EXPECT_FALSE(inventoryLog(with(EnvironmentSwitch::inventoryLog, "true"), defaults));
}

TEST(SwitchValues, PanelLevelMaterialAndSaturation) {
    EXPECT_EQ(panelLevel(with(EnvironmentSwitch::panelLevel, "-20")), -20);
    EXPECT_EQ(panelLevel(with(EnvironmentSwitch::panelLevel, "")), std::nullopt);
    EXPECT_EQ(panelLevel(with(EnvironmentSwitch::panelLevel, "3.5")), std::nullopt);

    EXPECT_EQ(panelMaterial(with(EnvironmentSwitch::panelMaterial, " HUDWINDOW\n")),
              PanelMaterial::hudWindow);
    EXPECT_EQ(panelMaterial(with(EnvironmentSwitch::panelMaterial, "underPageBackground")),
              PanelMaterial::underPageBackground);
    EXPECT_EQ(panelMaterial(with(EnvironmentSwitch::panelMaterial, "glass")), std::nullopt);

    EXPECT_EQ(panelSaturation(with(EnvironmentSwitch::panelSaturation, " Candidate "), 1.8), 1.8);
    EXPECT_EQ(panelSaturation(with(EnvironmentSwitch::panelSaturation, "5"), 1.8), 5);
    EXPECT_EQ(panelSaturation(with(EnvironmentSwitch::panelSaturation, "5.1"), 1.8), 1);
    EXPECT_EQ(panelSaturation(with(EnvironmentSwitch::panelSaturation, "0"), 1.8), 1);
}

TEST(SwitchValues, StackPopupSources) {
    using Kind = StackPopupSource::Kind;
    EXPECT_EQ(stackPopupSnapshot(with(EnvironmentSwitch::stackPopupSnapshot, "shelf")),
              (StackPopupSource{Kind::shelf, ""}));
    EXPECT_EQ(stackPopupSnapshot(with(EnvironmentSwitch::stackPopupSnapshot, "trash")),
              (StackPopupSource{Kind::trash, ""}));
    EXPECT_EQ(stackPopupSnapshot(with(EnvironmentSwitch::stackPopupSnapshot, "fan:/Users/a/Downloads")),
              (StackPopupSource{Kind::fan, "/Users/a/Downloads"}));
    EXPECT_EQ(stackPopupSnapshot(with(EnvironmentSwitch::stackPopupSnapshot, "/Users/a/Documents")),
              (StackPopupSource{Kind::folder, "/Users/a/Documents"}));
    EXPECT_EQ(stackPopupSnapshot(with(EnvironmentSwitch::stackPopupSnapshot, "")), std::nullopt);
    EXPECT_EQ(stackPopupSnapshot(with(EnvironmentSwitch::stackPopupSnapshot, "fan:")), std::nullopt);
}

TEST(SwitchValues, ThemeOverrides) {
    EXPECT_TRUE(panelThickness(with(EnvironmentSwitch::panelThickness, " 1\n")));
    EXPECT_FALSE(panelThickness(with(EnvironmentSwitch::panelThickness, "true")));
    EXPECT_FALSE(liquidGlass(with(EnvironmentSwitch::liquidGlass, " 0\n")));
    EXPECT_TRUE(liquidGlass(with(EnvironmentSwitch::liquidGlass, "false")));

    EXPECT_EQ(chipPillFill(with(EnvironmentSwitch::chipPillFill, " 0.3 ")),
              (ChipPillFill{0.3, std::nullopt}));
    EXPECT_EQ(chipPillFill(with(EnvironmentSwitch::chipPillFill, "0.3, 0.6")), (ChipPillFill{0.3, 0.6}));
    for (const char* ignored : {"1.2", "0.3,1.5", "0.1,0.2,0.3", "", "a"}) {
        EXPECT_EQ(chipPillFill(with(EnvironmentSwitch::chipPillFill, ignored)), std::nullopt) << ignored;
    }
    EXPECT_EQ(labelInactiveOpacity(with(EnvironmentSwitch::labelInactive, " 0.45")), 0.45);
    EXPECT_EQ(labelInactiveOpacity(with(EnvironmentSwitch::labelInactive, "-0.1")), std::nullopt);

    EXPECT_EQ(shelfTile(with(EnvironmentSwitch::shelfTile, " Graphite ")), ShelfTile::graphite);
    EXPECT_EQ(shelfTile(with(EnvironmentSwitch::shelfTile, "purple")), ShelfTile::tray);
    EXPECT_EQ(shelfTile(with(EnvironmentSwitch::shelfTile, "")), ShelfTile::tray);
}

TEST(SwitchValues, GlassNumbersKeepToTheirRanges) {
    struct Case {
        EnvironmentSwitch environmentSwitch;
        std::string value;
        double GlassConfiguration::*field;
        double expected;
    } cases[] = {
        {EnvironmentSwitch::liquidGlassBorderSpread, "0.4", &GlassConfiguration::borderSpread, 2.2},
        {EnvironmentSwitch::liquidGlassBorderSpread, "6", &GlassConfiguration::borderSpread, 6},
        {EnvironmentSwitch::liquidGlassBorderSpread, " 0.5\n", &GlassConfiguration::borderSpread, 0.5},
        {EnvironmentSwitch::liquidGlassClearTint, "", &GlassConfiguration::clearTint, 0.4},
        {EnvironmentSwitch::liquidGlassClearTint, "nan", &GlassConfiguration::clearTint, 0.4},
        {EnvironmentSwitch::liquidGlassClearTint, "1", &GlassConfiguration::clearTint, 1},
        {EnvironmentSwitch::liquidGlassWindowBlur, "64", &GlassConfiguration::windowBlur, 64},
        {EnvironmentSwitch::liquidGlassWindowBlur, "inf", &GlassConfiguration::windowBlur, 0},
        {EnvironmentSwitch::liquidGlassContentInset, "12.5", &GlassConfiguration::contentInset, 4},
        {EnvironmentSwitch::liquidGlassBorderWidth, "4", &GlassConfiguration::borderWidth, 4},
        {EnvironmentSwitch::liquidGlassBorderInner, "abc", &GlassConfiguration::borderInner, 0.21},
    };
    for (const auto& c : cases) {
        const GlassConfiguration glass = glassConfiguration(with(c.environmentSwitch, c.value));
        EXPECT_EQ(glass.*c.field, c.expected) << variableName(c.environmentSwitch) << "=" << c.value;
    }
}

TEST(SwitchValues, SystemGlassVariantAndFeedAddress) {
    struct Case {
        std::string value;
        std::optional<int> variant;
    } cases[] = {{"off", std::nullopt},
                 {" off\n", std::nullopt},
                 {"OFF", 3},
                 {"0", 0},
                 {"40", 40},
                 {"41", 3},
                 {"-1", 3},
                 {"", 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(systemGlassVariant(with(EnvironmentSwitch::liquidGlassSystemVariant, c.value)), c.variant)
            << c.value;
    }
    EXPECT_EQ(updateFeedURL(with(EnvironmentSwitch::updateFeedUrl, " https://example.test/feed ")),
              " https://example.test/feed ");
}

} // namespace
