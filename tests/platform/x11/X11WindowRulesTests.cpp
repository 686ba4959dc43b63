#include "platform/x11/X11WindowRules.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

namespace wrenfold::platform::x11 {
namespace {

WindowFacts window(std::vector<WindowType> types = {}) {
    WindowFacts facts;
    facts.id = 7;
    facts.pid = 42;
    facts.types = std::move(types);
    facts.viewable = true;
    facts.frame = Rect(10, 20, 300, 200);
    return facts;
}

TEST(X11WindowRulesTest, LayersKeepOnlyApplicationWindowsAtZero) {
    struct Case {
        const char* name;
        WindowFacts facts;
        std::int64_t layer;
    };
    auto skipping = window();
    skipping.skipTaskbar = true;
    auto transient = window();
    transient.transient = true;
    auto dockFirst = window({WindowType::dock, WindowType::normal});
    const Case cases[] = {
        {"no type", window(), 0},
        {"normal", window({WindowType::normal}), 0},
        {"dialog", window({WindowType::dialog}), 0},
        {"utility", window({WindowType::utility}), 0},
        {"transient", transient, 0},
        {"skip taskbar", skipping, 3},
        {"splash", window({WindowType::splash}), 3},
        {"dock", window({WindowType::dock}), 20},
        {"first type wins", dockFirst, 20},
        {"notification", window({WindowType::notification}), 25},
        {"popup menu", window({WindowType::popupMenu}), 101},
        {"tooltip", window({WindowType::tooltip}), 101},
        {"desktop", window({WindowType::desktop}), -2147483623},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layerOf(c.facts), c.layer) << c.name;
        EXPECT_EQ(isApplicationWindow(c.facts), c.layer == 0) << c.name;
    }
}

TEST(X11WindowRulesTest, MinimizedAndOnScreenFollowStateMappingAndDesktop) {
    struct Case {
        const char* name;
        bool hidden, iconic, viewable;
        std::optional<std::uint32_t> desktop;
        bool minimized, onScreen;
        bool hiddenStateSupported = false;
    };
    const Case cases[] = {
        {"shown", false, false, true, 1, false, true},
        {"hidden", true, false, false, 1, true, false},
        {"iconic", false, true, false, 1, true, false},
        {"unmapped", false, false, false, 1, false, false},
        {"other desktop", false, false, true, 0, false, false},
        {"every desktop", false, false, true, kAllDesktops, false, true},
        {"no desktop", false, false, true, std::nullopt, false, true},
        // A window manager that says minimized through the hidden state iconifies other desktops' windows
        // too.
        {"other desktop, put away iconic", false, true, false, 0, false, false, true},
        {"minimized, hidden and iconic", true, true, false, 1, true, false, true},
    };
    for (const auto& c : cases) {
        auto facts = window();
        facts.hiddenStateSupported = c.hiddenStateSupported;
        facts.hidden = c.hidden;
        facts.iconic = c.iconic;
        facts.viewable = c.viewable;
        facts.desktop = c.desktop;
        EXPECT_EQ(isMinimized(facts), c.minimized) << c.name;
        EXPECT_EQ(isOnScreen(facts, 1), c.onScreen) << c.name;
    }
}

TEST(X11WindowRulesTest, SubroleIsDialogForDialogsAndTransients) {
    auto transient = window();
    transient.transient = true;
    EXPECT_EQ(subroleOf(window()), "AXStandardWindow");
    EXPECT_EQ(subroleOf(window({WindowType::dialog})), "AXDialog");
    EXPECT_EQ(subroleOf(transient), "AXDialog");
    // A declared type outranks the transient hint.
    transient.types = {WindowType::utility};
    EXPECT_EQ(subroleOf(transient), "AXStandardWindow");
}

TEST(X11WindowRulesTest, RecordCarriesOnlyWhatIsKnown) {
    auto facts = window();
    facts.title = "Notes";
    const auto shown = windowInfo(facts, std::string("XTerm"), 0);
    EXPECT_EQ(shown.at(std::string(windowlist::kNumber)), PropertyValue(std::int64_t{7}));
    EXPECT_EQ(shown.at(std::string(windowlist::kOwnerPID)), PropertyValue(std::int64_t{42}));
    EXPECT_EQ(shown.at(std::string(windowlist::kName)), PropertyValue("Notes"));
    EXPECT_EQ(shown.at(std::string(windowlist::kOwnerName)), PropertyValue("XTerm"));
    EXPECT_EQ(shown.at(std::string(windowlist::kIsOnscreen)), PropertyValue(true));
    EXPECT_EQ(windowlist::rectFromDictionary(
                  *shown.at(std::string(windowlist::kBounds)).getIf<PropertyDictionary>()),
              Rect(10, 20, 300, 200));

    facts.title.reset();
    facts.pid.reset();
    facts.hidden = true;
    const auto bare = windowInfo(facts, std::nullopt, 0);
    for (const auto key :
         {windowlist::kOwnerPID, windowlist::kName, windowlist::kOwnerName, windowlist::kIsOnscreen})
        EXPECT_FALSE(bare.contains(key)) << key;
}

TEST(X11WindowRulesTest, ClassBundleIdentifierIsLowerCasedClass) {
    EXPECT_EQ(classBundleIdentifier("XTerm"), "x11.xterm");
    EXPECT_EQ(classBundleIdentifier("Org.Gnome.Nautilus"), "x11.org.gnome.nautilus");
    EXPECT_EQ(classBundleIdentifier(""), std::nullopt);
}

TEST(X11WindowRulesTest, AMaximizeGainedInEitherDirectionIsAZoomButOneTakenAwayIsNot) {
    // (vertical, horizontal) before and after. Taking the maximize away is what our own frame writes do.
    const std::array<std::tuple<bool, bool, bool, bool, bool>, 5> cases = {{
        {false, false, true, true, true},
        {false, false, true, false, true},
        {true, false, true, true, true},
        {true, true, false, false, false},
        {true, true, true, true, false},
    }};
    for (const auto& [vertical, horizontal, nowVertical, nowHorizontal, gained] : cases) {
        WindowFacts before;
        before.maximizedVertically = vertical;
        before.maximizedHorizontally = horizontal;
        WindowFacts after = before;
        after.maximizedVertically = nowVertical;
        after.maximizedHorizontally = nowHorizontal;
        EXPECT_EQ(gainedMaximize(before, after), gained)
            << vertical << horizontal << nowVertical << nowHorizontal;
    }
    WindowFacts facts;
    facts.frame = Rect(10, 20, 400, 300);
    EXPECT_EQ(titleBarPoint(facts), (Point{210, 24}));
}

TEST(X11WindowRulesTest, AMaximizeChangeIsBetweenItsStepsUntilTheWindowHasTheSizeOfItsNewState) {
    // A lifted window that openbox maximizes: its decorations change first (no border, so the frame is the
    // old client size in the new decorations), its size after. Leaving the maximize goes the other way.
    WindowFacts lifted;
    lifted.frame = Rect(0, 0, 1280, 736);
    lifted.clientSize = Size{1278, 712};
    WindowFacts maximized = lifted;
    maximized.maximizedVertically = maximized.maximizedHorizontally = true;
    maximized.frame = Rect(0, 0, 1280, 800);
    maximized.clientSize = Size{1280, 778};
    const auto with = [](WindowFacts facts, bool vertical, bool horizontal, Rect frame) {
        facts.maximizedVertically = vertical;
        facts.maximizedHorizontally = horizontal;
        facts.frame = frame;
        return facts;
    };
    const std::array<std::tuple<const char*, WindowFacts, WindowFacts, bool>, 6> cases = {{
        {"maximized, the old size in new decorations", lifted,
         with(lifted, true, true, Rect(1, 1, 1278, 734)), true},
        {"maximized in one direction", lifted, with(lifted, true, false, Rect(1, 1, 1278, 734)), true},
        {"maximized and given its new size", lifted, maximized, false},
        {"left, the maximized size in new decorations", maximized,
         with(maximized, false, false, Rect(0, 0, 1282, 806)), true},
        {"left and given its size from before", maximized, with(lifted, false, false, Rect(0, 0, 1280, 736)),
         false},
        {"moved or resized, the state kept", lifted, with(lifted, false, false, Rect(5, 5, 1280, 736)),
         false},
    }};
    for (const auto& [name, settled, read, between] : cases)
        EXPECT_EQ(isBetweenMaximizeSteps(settled, read), between) << name;
}

} // namespace
} // namespace wrenfold::platform::x11
