#include "platform/x11/X11WindowRules.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <functional>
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
    const auto shown = windowListEntry(facts, std::string("XTerm"), 0).info();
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
    const auto bare = windowListEntry(facts, std::nullopt, 0).info();
    for (const auto key :
         {windowlist::kOwnerPID, windowlist::kName, windowlist::kOwnerName, windowlist::kIsOnscreen})
        EXPECT_FALSE(bare.contains(key)) << key;
}

// The window list says whether the window manager frames the window (its frame larger than the client) and
// the steps its height takes, from WM_NORMAL_HINTS; a short, flagless or hostile hint gives no steps.
TEST(X11WindowRulesTest, TheListSaysWhetherTheWindowIsFramedAndInWhatStepsItsHeightGoes) {
    auto facts = window();
    facts.clientSize = Size{300, 200};
    EXPECT_FALSE(windowListEntry(facts, std::nullopt, 0).framed);
    facts.clientSize = Size{298, 176};
    EXPECT_TRUE(windowListEntry(facts, std::nullopt, 0).framed);

    std::array<std::uint32_t, 18> hints{};
    hints[0] = 1U << 6;
    hints[10] = 17;
    EXPECT_EQ(heightIncrementOf(hints), 17);
    hints[10] = 1;
    EXPECT_EQ(heightIncrementOf(hints), 0);
    hints[10] = 0xFFFFFFFFu;
    EXPECT_EQ(heightIncrementOf(hints), 0xFFFF);
    hints[0] = 1U << 4; // a minimum size only
    EXPECT_EQ(heightIncrementOf(hints), 0);
    hints[0] = 1U << 6;
    EXPECT_EQ(heightIncrementOf(std::span(hints).first(10)), 0);
    facts.heightIncrement = 17;
    EXPECT_EQ(windowListEntry(facts, std::nullopt, 0).heightIncrement, 17);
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
    // A lifted window that openbox maximizes: its decorations change (no border) and its size, either first;
    // until both did, the frame is the old size in the new decorations or the new size in the old ones.
    // Leaving the maximize goes the other way.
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
    const WindowFacts resizedFirst = with(maximized, true, true, Rect(-1, -23, 1282, 802));
    const std::array<std::tuple<const char*, WindowFacts, WindowFacts, bool>, 7> cases = {{
        {"maximized, the old size in new decorations", lifted,
         with(lifted, true, true, Rect(1, 1, 1278, 734)), true},
        {"maximized, the new size in the old decorations", lifted, resizedFirst, true},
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

TEST(X11WindowRulesTest, EachFollowedChangeReadsTheFactsItCanChange) {
    const auto ofProperty = [](std::string_view name) {
        const auto it = std::ranges::find(kFactProperties, name, &FactProperty::name);
        return it == std::end(kFactProperties) ? FactGroups{} : it->groups;
    };
    // Each change with what it changes in a window: a reading in the groups the change asks for, taken into
    // the kept facts, must bring every fact it changed.
    struct Case {
        const char* change;
        FactGroups groups;
        std::function<void(WindowFacts&)> apply;
    };
    const Case cases[] = {
        {"_NET_WM_PID", ofProperty("_NET_WM_PID"), [](auto& f) { f.pid = 43; }},
        {"WM_CLASS", ofProperty("WM_CLASS"),
         [](auto& f) {
             f.classInstance = "mail";
             f.className = "Mail";
         }},
        {"_GTK_APPLICATION_ID", ofProperty("_GTK_APPLICATION_ID"),
         [](auto& f) { f.applicationId = "org.Mail"; }},
        {"_KDE_NET_WM_DESKTOP_FILE", ofProperty("_KDE_NET_WM_DESKTOP_FILE"),
         [](auto& f) { f.desktopFile = "org.mail"; }},
        {"_NET_WM_NAME", ofProperty("_NET_WM_NAME"), [](auto& f) { f.title = "Inbox"; }},
        {"WM_NAME", ofProperty("WM_NAME"), [](auto& f) { f.title = "Inbox"; }},
        {"_NET_WM_WINDOW_TYPE", ofProperty("_NET_WM_WINDOW_TYPE"),
         [](auto& f) {
             f.types = {WindowType::utility, WindowType::normal};
         }},
        {"WM_TRANSIENT_FOR", ofProperty("WM_TRANSIENT_FOR"), [](auto& f) { f.transient = true; }},
        {"_NET_WM_STATE", ofProperty("_NET_WM_STATE"),
         [](auto& f) {
             f.hidden = f.fullScreen = f.skipTaskbar = f.above = true;
             f.maximizedVertically = f.maximizedHorizontally = true;
         }},
        {"WM_STATE", ofProperty("WM_STATE"), [](auto& f) { f.iconic = true; }},
        {"_NET_WM_DESKTOP", ofProperty("_NET_WM_DESKTOP"), [](auto& f) { f.desktop = kAllDesktops; }},
        {"_NET_FRAME_EXTENTS", ofProperty("_NET_FRAME_EXTENTS"),
         [](auto& f) { f.frame = Rect(9, 0, 302, 222); }},
        {"ConfigureNotify", factsChangedByStructure(XCB_CONFIGURE_NOTIFY),
         [](auto& f) {
             f.frame = Rect(40, 50, 500, 400);
             f.clientSize = Size{498, 378};
         }},
        {"ReparentNotify", factsChangedByStructure(XCB_REPARENT_NOTIFY),
         [](auto& f) { f.frame = Rect(11, 42, 300, 222); }},
        {"MapNotify", factsChangedByStructure(XCB_MAP_NOTIFY),
         [](auto& f) {
             f.viewable = true;
             f.frame = Rect(30, 20, 300, 200);
         }},
        {"UnmapNotify", factsChangedByStructure(XCB_UNMAP_NOTIFY), [](auto& f) { f.viewable = false; }},
        // Whatever else the window manager does, the map state comes with every reading.
        {"a property not followed", ofProperty("_NET_WM_ICON"), [](auto& f) { f.viewable = !f.viewable; }},
    };
    for (const auto& c : cases) {
        for (const bool viewable : {false, true}) {
            auto kept = window();
            kept.viewable = viewable;
            auto read = kept;
            c.apply(read);
            auto merged = kept;
            mergeFacts(merged, read, c.groups);
            EXPECT_EQ(merged, read) << c.change;
        }
    }
    EXPECT_TRUE(ofProperty("_NET_WM_ICON").empty());
    EXPECT_TRUE(factsChangedByStructure(XCB_DESTROY_NOTIFY).empty());
}

TEST(X11WindowRulesTest, AReadingTakesInOnlyTheGroupsItRead) {
    // A reading in which every fact differs from the kept ones.
    const auto kept = window({WindowType::normal});
    WindowFacts read;
    read.id = kept.id;
    read.pid = 43;
    read.classInstance = "mail";
    read.className = "Mail";
    read.applicationId = "org.Mail";
    read.desktopFile = "org.mail";
    read.title = "Inbox";
    read.types = {WindowType::dialog};
    read.transient = read.hidden = read.fullScreen = read.skipTaskbar = read.above = true;
    read.transientFor = 0x400001;
    read.maximizedVertically = read.maximizedHorizontally = read.iconic = read.hiddenStateSupported = true;
    read.viewable = false;
    read.desktop = 2;
    read.frame = Rect(1, 2, 3, 4);
    read.clientSize = Size{5, 6};

    auto whole = kept;
    mergeFacts(whole, read, FactGroups::all());
    EXPECT_EQ(whole, read) << "every fact belongs to a group";

    auto stateOnly = kept;
    mergeFacts(stateOnly, read, FactGroups::state);
    auto expected = kept;
    expected.hidden = expected.fullScreen = expected.skipTaskbar = expected.above = true;
    expected.maximizedVertically = expected.maximizedHorizontally = true;
    expected.hiddenStateSupported = true;
    expected.viewable = false;
    EXPECT_EQ(stateOnly, expected) << "the other groups stay as kept";
}

} // namespace
} // namespace wrenfold::platform::x11
