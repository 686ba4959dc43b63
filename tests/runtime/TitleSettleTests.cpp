#include "model/StripItem.h"
#include "model/WindowTitleSettle.h"
#include "runtime/RuntimeTestDesktop.h"
#include "runtime/TitleSettling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

namespace wrenfold::testing {
namespace {

struct TitleSettleTests : RuntimeTest {
    // A window titled `title` beside an application-level chip titled the same.
    void show(const std::string& title, bool withWindow = true) {
        auto fallback = fakeRecord(0, WindowStatus::inactive, 41, title);
        fallback.id = WindowID::fallback("com.example.viewer");
        fallback.windowNumber.reset();
        fallback.groupID = fallback.id.rawValue;
        if (withWindow)
            runtime->applySnapshot(inventory({fakeRecord(1, WindowStatus::active, 40, title), fallback}));
        else
            runtime->applySnapshot(inventory({fallback}));
    }
    std::map<std::string, std::string> held(const std::string& title) const { return {{"cgw-1", title}}; }
};

TEST_F(TitleSettleTests, AFlippingTitleHoldsTheLabelUntilTheTitleIsQuiet) {
    started();
    for (const auto* title : {"Inbox", "Inbox (1)", "Inbox (2)", "Inbox (3)"}) {
        show(title);
        EXPECT_TRUE(runtime->heldLabelTitlesByChipID().empty()) << title;
        platform.scheduler.advance(1.0);
    }
    show("Inbox (4)");
    EXPECT_EQ(runtime->heldLabelTitlesByChipID(), held("Inbox (3)"));
    EXPECT_TRUE(runtime->titleSettling().hasTimer());

    platform.scheduler.advance(2.0);
    EXPECT_EQ(runtime->heldLabelTitlesByChipID(), held("Inbox (3)"));
    platform.scheduler.advance(0.06);
    EXPECT_TRUE(runtime->heldLabelTitlesByChipID().empty());
    EXPECT_FALSE(runtime->titleSettling().hasTimer());
}

TEST_F(TitleSettleTests, AHeldLabelGoesWithItsWindow) {
    started();
    for (const auto* title : {"a", "b", "c", "d", "e"})
        show(title);
    ASSERT_EQ(runtime->heldLabelTitlesByChipID(), held("d"));
    show("e", false);
    EXPECT_TRUE(runtime->heldLabelTitlesByChipID().empty());
    EXPECT_FALSE(runtime->titleSettling().hasTimer());
}

TEST_F(TitleSettleTests, SwitchedOffNothingIsHeld) {
    platform.environment.set("VUZE_TITLE_SETTLE", "0");
    started();
    for (const auto* title : {"a", "b", "c", "d", "e"})
        show(title);
    EXPECT_TRUE(runtime->heldLabelTitlesByChipID().empty());
    EXPECT_FALSE(runtime->titleSettling().hasTimer());
}

TEST_F(TitleSettleTests, RetitlesOnTheDesktopKeepAndReleaseAHoldWhileAnotherWindowChanges) {
    openEditor();
    startedRuntime();
    const auto chip = [&](platform::WindowNumber number) {
        const auto& items = runtime->items();
        const auto item = std::ranges::find(items, id(number).rawValue,
                                            [](const StripItem& i) { return i.actionWindowID; });
        return item == items.end() ? std::string() : (*item)->id.str();
    };
    for (const auto* title : {"Draft 1", "Draft 2", "Draft 3", "Draft 4"}) {
        desktop.setTitle(front, title);
        run(0.25);
    }
    const std::map<std::string, std::string> heldDraft{{chip(front), "Draft 3"}};
    ASSERT_EQ(runtime->heldLabelTitlesByChipID(), heldDraft);

    desktop.setTitle(back, "Notes 2");
    platform.settle();
    EXPECT_EQ(runtime->heldLabelTitlesByChipID(), heldDraft);

    // Up to the release time, short of the timer's slack: the next retitle releases the hold.
    platform.clock.advance(2.0 - 0.25);
    desktop.setTitle(back, "Notes 3");
    platform.settle();
    EXPECT_EQ(runtime->snapshot().windows.at(id(back)).title, "Notes 3");
    EXPECT_TRUE(runtime->heldLabelTitlesByChipID().empty());
    EXPECT_FALSE(runtime->titleSettling().hasTimer());
}

// Settling only the chips rewritten in place against the whole pass over every chip, on the same titles at
// the same times: three windows, the first flipping until it is held while the others are retitled.
struct InPlaceTitleSettleTests : RuntimeTest {
    VuzeSnapshot snapshot = inventory({fakeRecord(1, WindowStatus::active, 40, "a"),
                                       fakeRecord(2, WindowStatus::inactive, 40, "a"),
                                       fakeRecord(3, WindowStatus::inactive, 41, "a")});
    std::vector<SharedStripItem> items =
        StripItem::makeSharedItems(snapshot.windows, snapshot.orderedWindowIDs, {});
    TitleSettling settling{
        TitleSettling::Services{.clock = platform.clock, .scheduler = platform.scheduler, .items = items},
        TitleSettling::Hooks{.isStarted = [] { return true; }, .heldTitlesChanged = [] {}}};
    WindowTitleSettle wholePass{
        WindowTitleSettle::Policy{.memoryWindow = 6.0, .flipThreshold = 3, .quietInterval = 2.0}};

    InPlaceTitleSettleTests() {
        settling.apply();
        wholePass.update(StripItem::windowChipTitles(items), platform.clock.uptime());
    }

    // Retitles window `number` in place at `at` seconds from the start; returns the held titles by window.
    std::map<std::string, std::string> retitle(platform::TimeInterval at, platform::WindowNumber number,
                                               const std::string& title) {
        platform.clock.advanceTo(1000.0 + at);
        snapshot.windows.at(id(number)).title = title;
        auto previous = std::exchange(
            items, *StripItem::updatedSharedItems(items, snapshot.windows, std::vector{id(number)}));
        settling.applyChanged(previous);
        return expectWholePass();
    }

    std::map<std::string, std::string> expectWholePass() {
        const auto expected = wholePass.update(StripItem::windowChipTitles(items), platform.clock.uptime());
        EXPECT_EQ(settling.heldLabelTitlesByChipID(), expected) << "at " << platform.clock.uptime();
        EXPECT_EQ(settling.hasTimer(), wholePass.nextReleaseTime().has_value());
        return settling.heldLabelTitlesByChipID();
    }

    static std::map<std::string, std::string> held(platform::WindowNumber number, const std::string& title) {
        return {{id(number).rawValue, title}};
    }
};

TEST_F(InPlaceTitleSettleTests, AHeldTitleFollowsTheWholePassWhileOtherWindowsAreRetitled) {
    const std::string composed = "\u00e9";
    const std::string decomposed = "e\u0301";
    for (const auto& [at, number, title] : {std::tuple{0.0, 1, "b"}, {1.0, 1, "c"}, {2.0, 1, "d"}})
        EXPECT_TRUE(retitle(at, number, title).empty()) << title;
    EXPECT_EQ(retitle(3.0, 1, composed), held(1, "d"));
    EXPECT_EQ(retitle(3.5, 2, "x"), held(1, "d")) << "another window's title leaves the hold as it was";
    EXPECT_EQ(retitle(4.0, 1, decomposed), held(1, "d")) << "the same title in other bytes is no change";
    EXPECT_EQ(retitle(4.5, 3, "x"), held(1, "d"));
    EXPECT_TRUE(retitle(5.0, 2, "y").empty()) << "the settle time passes during another window's change";
    EXPECT_EQ(retitle(5.5, 1, "f"), held(1, decomposed)) << "released, the label took the title's last bytes";

    retitle(6.0, 2, "z");
    ASSERT_EQ(retitle(6.5, 2, "w").size(), 2U);

    // The first hold is released by the timer, the second by a change of the third window.
    platform.scheduler.advance(1000.0 + 7.6 - platform.clock.uptime());
    EXPECT_EQ(expectWholePass(), held(2, "z"));
    EXPECT_TRUE(retitle(9.0, 3, "y").empty());
    EXPECT_FALSE(settling.hasTimer());
}

// Settling only the chips that changed against the whole pass while windows come, go, move and come back
// around a held title, each publication's chips made as the runtime makes them.
TEST_F(InPlaceTitleSettleTests, ChangedChipsFollowTheWholePassAsWindowsComeAndGo) {
    using Edit = std::function<void(VuzeSnapshot&)>;
    const auto retitled = [](platform::WindowNumber number, std::string title) -> Edit {
        return [=](VuzeSnapshot& s) { s.windows.at(id(number)).title = title; };
    };
    const auto arrives = [](WindowRecord record, std::size_t at) -> Edit {
        return [=](VuzeSnapshot& s) {
            s.windows.insert_or_assign(record.id, record);
            s.orderedWindowIDs.insert(s.orderedWindowIDs.begin() + static_cast<std::ptrdiff_t>(at),
                                      record.id);
        };
    };
    const auto window = [](platform::WindowNumber number, platform::Pid owner, std::string title) {
        return fakeRecord(number, WindowStatus::inactive, owner, std::move(title));
    };
    // Windows without a number whose records name one group: two chips of one id.
    const auto twin = [&](platform::WindowNumber number) {
        auto record = window(number, 43, "twin");
        record.windowNumber.reset();
        record.groupID = "tabgrp-twin";
        return record;
    };
    auto fallback = window(0, 44, "Viewer");
    fallback.id = WindowID::fallback("com.example.viewer");
    fallback.windowNumber.reset();
    fallback.groupID = fallback.id.rawValue;
    const auto leaves = [](std::function<bool(const WindowRecord&)> gone) -> Edit {
        return [=](VuzeSnapshot& s) {
            std::erase_if(s.windows, [&](const auto& entry) { return gone(entry.second); });
            std::erase_if(s.orderedWindowIDs,
                          [&](const WindowID& windowID) { return !s.windows.contains(windowID); });
        };
    };
    const auto closes = [&](platform::WindowNumber number) {
        return leaves([number](const WindowRecord& r) { return r.windowNumber == number; });
    };
    const auto exits = [&](platform::Pid owner) {
        return leaves([owner](const WindowRecord& r) { return r.pid == owner; });
    };
    const auto both = [](Edit first, Edit second) -> Edit {
        return [=](VuzeSnapshot& s) {
            first(s);
            second(s);
        };
    };
    struct Step {
        platform::TimeInterval at;
        const char* what;
        Edit edit;
        bool holdsFirst = false;
    };
    // Chips start as 1, 2 (one application), 3 (another).
    const std::vector<Step> steps{
        {0.0, "1 retitled", retitled(1, "b")},
        {1.0, "one arrives first", arrives(window(4, 42, "n"), 0)},
        {1.5, "1 retitled", retitled(1, "c")},
        {2.0, "1 retitled", retitled(1, "d")},
        {3.0, "1 held", retitled(1, "e"), true},
        {3.2, "one arrives last", arrives(window(5, 40, "m"), 4), true},
        {3.4, "2 closes", closes(2), true},
        {3.6, "2's number comes back", arrives(window(2, 40, "again"), 1), true},
        {3.8, "4 moves last, retitled", both(closes(4), arrives(window(4, 42, "o"), 4)), true},
        {4.0, "3 closes as one arrives", both(closes(3), arrives(window(6, 41, "p"), 2)), true},
        {4.1, "2 closes and its number comes back retitled", both(closes(2), arrives(window(2, 40, "x"), 0)),
         true},
        {4.2, "a fallback chip", arrives(fallback, 3), true},
        {4.3, "one chip id twice", both(arrives(twin(7), 1), arrives(twin(8), 4)), true},
        {4.4, "1 retitled while an id is repeated", retitled(1, "f"), true},
        {4.5, "the id once again", closes(8), true},
        {4.6, "the repeat back before the first", arrives(twin(8), 0), true},
        {4.7, "the twins gone", exits(43), true},
        {5.5, "an application exits", exits(42), true},
        {6.0, "the fallback goes", exits(44), true},
        {6.5, "every window closes", both(exits(40), exits(41))},
        {7.0, "one arrives", arrives(window(9, 40, "q"), 0)},
    };
    for (const auto& [at, what, edit, holdsFirst] : steps) {
        SCOPED_TRACE(what);
        platform.clock.advanceTo(1000.0 + at);
        edit(snapshot);
        auto previous = std::exchange(
            items, StripItem::makeSharedItems(snapshot.windows, snapshot.orderedWindowIDs, items));
        settling.applyChanged(previous);
        EXPECT_EQ(expectWholePass().contains(id(1).rawValue), holdsFirst);
    }
}

} // namespace
} // namespace wrenfold::testing
