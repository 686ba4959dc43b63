#include "stores/AppSettingsStore.h"

#include "platform/sim/MemoryUserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wrenfold {
namespace {

using platform::PropertyDictionary;
using platform::PropertyValue;

struct AppSettingsStoreFixture : ::testing::Test {
    platform::MemoryUserDefaults defaults;

    std::optional<PropertyValue> stored(std::string_view key) const {
        const auto& storage = defaults.storage();
        const auto domain = storage.find(defaults.standardDomain());
        if (domain == storage.end())
            return std::nullopt;
        const auto it = domain->second.find(key);
        return it == domain->second.end() ? std::nullopt : std::optional(it->second);
    }
};

TEST_F(AppSettingsStoreFixture, FirstStartLoadsDefaultsAndWritesNormalisedKeysBack) {
    AppSettingsStore store(defaults);
    EXPECT_FALSE(store.launchAtLogin());
    EXPECT_TRUE(store.showShelf());
    EXPECT_TRUE(store.showTrash());
    EXPECT_FALSE(store.frontWindowBar());
    EXPECT_FALSE(store.windowLiftEnabled());
    EXPECT_TRUE(store.fullscreenIntentEnabled());
    EXPECT_FALSE(store.edgeToggleShortcut());
    EXPECT_EQ(store.appearanceMode(), AppearanceMode::system);
    EXPECT_EQ(store.taskbarScreenPlacement(), TaskbarScreenPlacement::followMouse());
    EXPECT_EQ(store.vuzePanelHeight().points, 54);
    EXPECT_EQ(store.hoverStyle(), HoverStyle::quiet);
    EXPECT_EQ(store.nativeVuzeAutoHideDelay(), 1.0);
    EXPECT_EQ(store.lastEnabledNativeVuzeAutoHideDelay(), 1.0);
    EXPECT_EQ(store.edgeAutoHideDelay(), -1);
    EXPECT_EQ(store.lastEnabledEdgeAutoHideDelay(), 0.1);

    EXPECT_EQ(stored("com.corvelle.vuzePanelHeight"), PropertyValue(54.0));
    EXPECT_EQ(stored("com.corvelle.hoverStyle"), PropertyValue("quiet"));
    EXPECT_EQ(stored("com.corvelle.autoHide.nativeVuze.delay"), PropertyValue(1.0));
    EXPECT_EQ(stored("com.corvelle.autoHide.nativeVuze.lastEnabledDelay"), PropertyValue(1.0));
    EXPECT_EQ(stored("com.corvelle.autoHide.edge.delay"), PropertyValue(-1.0));
    EXPECT_EQ(stored("com.corvelle.autoHide.edge.lastEnabledDelay"), PropertyValue(0.1));
    // Registered defaults are never persisted.
    EXPECT_FALSE(stored("com.corvelle.showShelf"));
}

TEST_F(AppSettingsStoreFixture, OlderAutoHideFlagsMigrateIntoDelays) {
    defaults.set("com.corvelle.autoHide.edge.enabled", false);
    defaults.set("com.corvelle.autoHide.edge.delay", 2.0);
    defaults.set("com.corvelle.autoHide.nativeVuze.enabled", true);
    defaults.set("com.corvelle.autoHide.nativeVuze.delay", 2.0);
    AppSettingsStore store(defaults);
    EXPECT_EQ(store.edgeAutoHideDelay(), -1);
    EXPECT_EQ(store.lastEnabledEdgeAutoHideDelay(), 0.1);
    EXPECT_EQ(store.nativeVuzeAutoHideDelay(), 2.0);
    EXPECT_FALSE(stored("com.corvelle.autoHide.edge.enabled"));
    EXPECT_FALSE(stored("com.corvelle.autoHide.nativeVuze.enabled"));
}

TEST(AutoHideDelay, NormalisationAndSliderSteps) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, double> normalised[] = {
        {0, 0.1},    {0.05, 0.1}, {0.14, 0.1},  {0.16, 0.2},     {0.15, 0.1}, {1.05, 1.1},
        {2.96, 3.0}, {5, 3.0},    {998.9, 3.0}, {999, 999},      {1000, 999}, {-0.5, 0.1},
        {-1, -1},    {-7, -1},    {nan, 0.7},   {INFINITY, 0.7},
    };
    for (const auto& [input, expected] : normalised) {
        EXPECT_EQ(AppSettingsStore::normalizedAutoHideDelay(input, 0.7), expected) << input;
    }
    const std::pair<double, int> steps[] = {{-1, 0}, {nan, 0}, {0.1, 1}, {1.0, 10}, {3.0, 30}, {999, 31}};
    for (const auto& [delay, step] : steps) {
        EXPECT_EQ(AppSettingsStore::sliderStep(delay), step) << delay;
    }
    const std::pair<int, double> delays[] = {{0, -1}, {1, 0.1}, {15, 1.5}, {29, 2.9}, {30, 3.0}, {31, 999}};
    for (const auto& [step, delay] : delays) {
        EXPECT_EQ(AppSettingsStore::autoHideDelay(step), delay) << step;
    }
}

TEST_F(AppSettingsStoreFixture, StoredDelaysLoadNormalisedWithNeverOffCompanions) {
    defaults.set("com.corvelle.autoHide.nativeVuze.delay", -1.0);
    defaults.set("com.corvelle.autoHide.nativeVuze.lastEnabledDelay", -1.0);
    defaults.set("com.corvelle.autoHide.edge.delay", true); // a Boolean is no number
    AppSettingsStore store(defaults);
    EXPECT_EQ(store.nativeVuzeAutoHideDelay(), -1);
    EXPECT_EQ(store.lastEnabledNativeVuzeAutoHideDelay(), 1.0);
    EXPECT_EQ(store.edgeAutoHideDelay(), 0.1);
    EXPECT_EQ(store.lastEnabledEdgeAutoHideDelay(), 0.1);
    EXPECT_EQ(stored("com.corvelle.autoHide.edge.delay"), PropertyValue(0.1));
}

TEST_F(AppSettingsStoreFixture, PanelHeightRoundsClampsAndFallsBackToTheOlderSizeName) {
    const std::pair<PropertyValue, double> cases[] = {
        {31.4, 32}, {54.5, 55}, {119.6, 120}, {500.0, 120}, {std::int64_t{60}, 60}};
    for (const auto& [value, expected] : cases) {
        platform::MemoryUserDefaults fresh;
        fresh.set("com.corvelle.vuzePanelHeight", value);
        EXPECT_EQ(AppSettingsStore(fresh).vuzePanelHeight().points, expected);
    }
    for (const auto& [name, expected] : {std::pair{"large", 62.0}, std::pair{"Large", 54.0}}) {
        platform::MemoryUserDefaults fresh;
        fresh.set("com.corvelle.vuzePanelHeight", true);
        fresh.set("com.corvelle.vuzeSize", name);
        EXPECT_EQ(AppSettingsStore(fresh).vuzePanelHeight().points, expected) << name;
        EXPECT_EQ(fresh.object("com.corvelle.vuzeSize"), PropertyValue(name));
    }
}

TEST_F(AppSettingsStoreFixture, ShortcutLoadsOnlyFromAWellFormedDictionary) {
    const PropertyDictionary good{{"keyCode", 2}, {"modifiers", 0x0B00}, {"glyphs", "⌥⇧⌘D"}};
    auto with = [&](std::string key, PropertyValue value) {
        auto dictionary = good;
        dictionary[key] = std::move(value);
        return dictionary;
    };
    const PropertyDictionary bad[] = {
        with("keyCode", 65536),
        with("modifiers", -1),
        with("glyphs", ""),
        with("keyCode", "2"),
        with("modifiers", 0x1'0000'0000LL),
        PropertyDictionary{},
    };
    for (const auto& dictionary : bad) {
        platform::MemoryUserDefaults fresh;
        fresh.set("com.corvelle.hotKey.edgeAutoHideMode", dictionary);
        EXPECT_FALSE(AppSettingsStore(fresh).edgeToggleShortcut());
    }
    defaults.set("com.corvelle.hotKey.edgeAutoHideMode", good);
    AppSettingsStore store(defaults);
    EXPECT_EQ(store.edgeToggleShortcut(), (StoredHotKeyShortcut{2, 0x0B00, "⌥⇧⌘D"}));

    store.setEdgeToggleShortcut(StoredHotKeyShortcut{3, 0x0100, "⌘F"});
    EXPECT_EQ(stored("com.corvelle.hotKey.edgeAutoHideMode"),
              PropertyValue(PropertyDictionary{{"keyCode", 3}, {"modifiers", 0x0100}, {"glyphs", "⌘F"}}));
    store.setEdgeToggleShortcut(std::nullopt);
    EXPECT_FALSE(stored("com.corvelle.hotKey.edgeAutoHideMode"));
}

TEST_F(AppSettingsStoreFixture, StringSettingsLoadExactRawValuesOnly) {
    defaults.set("com.corvelle.appearance", "Dark");
    defaults.set("com.corvelle.hoverStyle", "standard");
    defaults.set("com.corvelle.taskbarScreen.mode", "AllScreens");
    AppSettingsStore store(defaults);
    EXPECT_EQ(store.appearanceMode(), AppearanceMode::system);
    EXPECT_EQ(store.hoverStyle(), HoverStyle::standard);
    EXPECT_EQ(store.taskbarScreenPlacement(), TaskbarScreenPlacement::followMouse());
    EXPECT_EQ(stored("com.corvelle.taskbarScreen.mode"), PropertyValue("AllScreens"));
}

TEST_F(AppSettingsStoreFixture, PinnedPlacementNeedsAUsableDisplay) {
    defaults.set("com.corvelle.taskbarScreen.mode", "pinned");
    defaults.set("com.corvelle.taskbarScreen.pinned", PropertyDictionary{{"uuid", "U-1"}, {"name", ""}});
    EXPECT_EQ(AppSettingsStore(defaults).taskbarScreenPlacement(),
              TaskbarScreenPlacement::pinned({"U-1", ""}));

    defaults.set("com.corvelle.taskbarScreen.pinned", PropertyDictionary{{"uuid", ""}, {"name", "Studio"}});
    EXPECT_EQ(AppSettingsStore(defaults).taskbarScreenPlacement(), TaskbarScreenPlacement::followMouse());
    EXPECT_EQ(stored("com.corvelle.taskbarScreen.mode"), PropertyValue("followMouse"));
}

TEST_F(AppSettingsStoreFixture, SettersPublishThenStoreOnlyChangedValues) {
    AppSettingsStore store(defaults);
    int shelf = 0;
    int appearance = 0;
    QObject::connect(&store, &AppSettingsStore::showShelfChanged, [&] { ++shelf; });
    QObject::connect(&store, &AppSettingsStore::appearanceModeChanged, [&] { ++appearance; });
    bool storedWhenPublished = true;
    QObject::connect(&store, &AppSettingsStore::showShelfChanged,
                     [&] { storedWhenPublished = stored("com.corvelle.showShelf").has_value(); });

    store.setShowShelf(true);
    store.setAppearanceMode(AppearanceMode::system);
    EXPECT_EQ(shelf, 0);
    EXPECT_EQ(appearance, 0);
    EXPECT_FALSE(stored("com.corvelle.showShelf"));
    EXPECT_FALSE(stored("com.corvelle.appearance"));

    store.setShowShelf(false);
    store.setAppearanceMode(AppearanceMode::dark);
    store.setVuzePanelHeight({61.3});
    EXPECT_EQ(shelf, 1);
    EXPECT_FALSE(storedWhenPublished);
    EXPECT_EQ(stored("com.corvelle.showShelf"), PropertyValue(false));
    EXPECT_EQ(stored("com.corvelle.appearance"), PropertyValue("dark"));
    EXPECT_EQ(stored("com.corvelle.vuzePanelHeight"), PropertyValue(61.3));
    EXPECT_EQ(AppSettingsStore(defaults).vuzePanelHeight().points, 61);
}

TEST_F(AppSettingsStoreFixture, EdgeDelayKeepsTheLastEnabledValueForTheHotKeyToggle) {
    AppSettingsStore store(defaults);
    int changed = 0;
    QObject::connect(&store, &AppSettingsStore::edgeAutoHideDelayChanged, [&] { ++changed; });
    store.setEdgeAutoHideDelay(std::numeric_limits<double>::infinity());
    store.setEdgeAutoHideDelay(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(changed, 0);

    store.setEdgeAutoHideDelay(1.5);
    store.setEdgeAutoHideDelay(-1);
    EXPECT_EQ(store.edgeAutoHideDelay(), -1);
    EXPECT_EQ(store.lastEnabledEdgeAutoHideDelay(), 1.5);
    EXPECT_EQ(stored("com.corvelle.autoHide.edge.lastEnabledDelay"), PropertyValue(1.5));
    EXPECT_EQ(changed, 2);

    store.setEdgeAutoHideDelay(store.lastEnabledEdgeAutoHideDelay());
    store.setEdgeAutoHideDelay(1.5);
    EXPECT_EQ(changed, 3);
    store.setEdgeAutoHideDelay(0.04);
    EXPECT_EQ(stored("com.corvelle.autoHide.edge.delay"), PropertyValue(0.1));
    EXPECT_EQ(stored("com.corvelle.autoHide.edge.lastEnabledDelay"), PropertyValue(0.1));
}

TEST_F(AppSettingsStoreFixture, PlacementSetterClearsAPendingSeedEvenWhenUnchanged) {
    AppSettingsStore store(defaults);
    store.markPerDisplaySeedPendingIfPristine(InstallLineage::priorUse);
    EXPECT_FALSE(stored("com.corvelle.taskbarScreen.perDisplaySeedPending"));
    store.markPerDisplaySeedPendingIfPristine(InstallLineage::pristine);
    EXPECT_EQ(stored("com.corvelle.taskbarScreen.perDisplaySeedPending"), PropertyValue(true));
    EXPECT_TRUE(store.isPerDisplaySeedPending());

    store.setTaskbarScreenPlacement(TaskbarScreenPlacement::followMouse());
    EXPECT_FALSE(store.isPerDisplaySeedPending());
    EXPECT_FALSE(store.hasStoredPlacementChoice());
    EXPECT_EQ(stored("com.corvelle.taskbarScreen.perDisplaySeedPending"), PropertyValue(false));
    EXPECT_FALSE(stored("com.corvelle.taskbarScreen.mode"));
    // Once consumed, a later pristine mark does not ask again.
    store.markPerDisplaySeedPendingIfPristine(InstallLineage::pristine);
    EXPECT_EQ(stored("com.corvelle.taskbarScreen.perDisplaySeedPending"), PropertyValue(false));

    store.setTaskbarScreenPlacement(TaskbarScreenPlacement::pinned({"U-2", "Side"}));
    store.setTaskbarScreenPlacement(TaskbarScreenPlacement::allScreens());
    EXPECT_EQ(stored("com.corvelle.taskbarScreen.mode"), PropertyValue("allScreens"));
    EXPECT_TRUE(store.hasStoredPlacementChoice());
    EXPECT_EQ(stored("com.corvelle.taskbarScreen.pinned"),
              PropertyValue(PropertyDictionary{{"uuid", "U-2"}, {"name", "Side"}}));
}

TEST_F(AppSettingsStoreFixture, FirstRunWindowLiftRespectsAnEarlierChoice) {
    {
        AppSettingsStore store(defaults);
        store.applyFirstRunWindowLiftDefault(InstallLineage::priorUse);
        EXPECT_FALSE(store.windowLiftEnabled());
        store.applyFirstRunWindowLiftDefault(InstallLineage::pristine);
        EXPECT_TRUE(store.windowLiftEnabled());
        store.setWindowLiftEnabled(false);
    }
    AppSettingsStore again(defaults);
    again.applyFirstRunWindowLiftDefault(InstallLineage::pristine);
    EXPECT_FALSE(again.windowLiftEnabled());
}

} // namespace
} // namespace wrenfold
