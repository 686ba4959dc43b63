#include "model/ChipLabelText.h"
#include "model/StripItem.h"

#include "ModelFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <utility>

using namespace wrenfold;

namespace {

using namespace wrenfold::testing;

using enum WindowStatus;

WindowRecord inGroup(WindowRecord record, std::string groupID) {
    record.groupID = std::move(groupID);
    return record;
}

WindowRecord withoutNumber(WindowRecord record, std::string id) {
    record.id = WindowID(std::move(id));
    record.windowNumber.reset();
    return record;
}

WindowRecord withAppID(WindowRecord record, std::string appID) {
    record.appID = AppID(std::move(appID));
    return record;
}

struct Expected {
    std::string id;
    std::string actionWindowID;
    std::vector<std::string> memberWindowIDs;
    std::int64_t sameAppCardCount;
    bool showsTitle;
    bool isAppLevelFallback;
};

TEST(StripItem, MakeItemsGroupsCountsAndPicksTheActionWindow) {
    const std::string browser = "com.example.browser";
    const std::string editor = "com.example.editor";
    const VuzeSnapshot snapshot = snapshotOf({
        inGroup(window(10, 100, minimized, browser), "tabgrp-100-s1"),
        inGroup(window(11, 100, active, browser), "tabgrp-100-s1"),
        // No window number: a chip of its own although it names the tab group's token.
        inGroup(withoutNumber(window(99, 100, inactive, browser), "pending-100"), "tabgrp-100-s1"),
        inGroup(window(12, 100, inactive, browser), "tabgrp-100-s1"),
        window(20, 200, inactive, editor),
        // A second copy of the editor: another process and AppID, the same bundle identifier.
        withAppID(window(21, 201, inactive, editor), "Editor Beta"),
        inGroup(window(31, 300, minimized, "com.example.notes"), "tabgrp-300-s1"),
        inGroup(window(30, 300, hidden, "com.example.notes"), "tabgrp-300-s1"),
        fallback(400, "com.example.music", "Music"),
        fallback(731, std::nullopt, "Tool"),
        fallback(732, std::nullopt, "Other Tool"),
    });
    std::vector<WindowID> ordered = snapshot.orderedWindowIDs;
    ordered.insert(ordered.begin() + 1, WindowID("cgw-404")); // no record: skipped

    const std::vector<StripItem> items = StripItem::makeItems(snapshot.windows, ordered);

    const std::vector<Expected> expected = {
        {"tabgrp-100-s1", "cgw-11", {"cgw-10", "cgw-11", "cgw-12"}, 2, true, false},
        {"tabgrp-100-s1", "pending-100", {"pending-100"}, 2, true, false},
        {"cgw-20", "cgw-20", {"cgw-20"}, 2, true, false},
        {"cgw-21", "cgw-21", {"cgw-21"}, 2, true, false},
        {"tabgrp-300-s1", "cgw-30", {"cgw-31", "cgw-30"}, 1, false, false},
        {"app-com.example.music", "app-com.example.music", {"app-com.example.music"}, 1, false, true},
        {"app-unbundled-731", "app-unbundled-731", {"app-unbundled-731"}, 1, false, true},
        {"app-unbundled-732", "app-unbundled-732", {"app-unbundled-732"}, 1, false, true},
    };
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const StripItem& item = items[i];
        const Expected& e = expected[i];
        SCOPED_TRACE("item " + std::to_string(i) + " " + e.id);
        EXPECT_EQ(item.id, e.id);
        EXPECT_EQ(item.actionWindowID, e.actionWindowID);
        EXPECT_EQ(item.memberWindowIDs, e.memberWindowIDs);
        EXPECT_EQ(item.sameAppCardCount, e.sameAppCardCount);
        EXPECT_EQ(item.showsTitle, e.showsTitle);
        EXPECT_EQ(item.isAppLevelFallback, e.isAppLevelFallback);
        EXPECT_EQ(item.canMinimize, !e.isAppLevelFallback);
        EXPECT_EQ(item.canClose, !e.isAppLevelFallback);
        EXPECT_TRUE(item.canHide);
    }

    // Every per-window field comes from the action window, the id from the first member.
    const WindowRecord& action = snapshot.windows.at(WindowID("cgw-11"));
    StripItem tabGroup;
    tabGroup.id = "tabgrp-100-s1";
    tabGroup.title = action.title;
    tabGroup.status = "active";
    tabGroup.appID = browser;
    tabGroup.bundleIdentifier = browser;
    tabGroup.sameAppCardCount = 2;
    tabGroup.showsTitle = true;
    tabGroup.isOnDesktop = true;
    tabGroup.windowNumber = 11;
    tabGroup.bounds = action.bounds;
    tabGroup.pid = 100;
    tabGroup.actionWindowID = "cgw-11";
    tabGroup.memberWindowIDs = {"cgw-10", "cgw-11", "cgw-12"};
    EXPECT_EQ(items[0], tabGroup);
    EXPECT_EQ(items[0].id.view().data(), snapshot.windows.at(WindowID("cgw-10")).groupID.view().data())
        << "the chip's id is its first window's group id, shared";
    EXPECT_EQ(items[4].status, "hidden");

    // The titles label settling follows: the same items without the fallbacks, a later item of a repeated id
    // winning as it does in the label.
    std::map<std::string, std::string> titles;
    for (const StripItem& item : items) {
        if (!item.isAppLevelFallback)
            titles.insert_or_assign(item.id, item.title);
    }
    const auto shared = StripItem::makeSharedItems(snapshot.windows, ordered, {});
    const auto chipTitles = StripItem::windowChipTitles(shared);
    EXPECT_EQ(decltype(titles)(chipTitles.begin(), chipTitles.end()), titles);
    for (const auto& [id, title] : chipTitles) {
        EXPECT_TRUE(std::ranges::any_of(
            shared, [&](const SharedStripItem& item) { return item->id.view().data() == id.view().data(); }))
            << id << " is an item's own id, not a copy";
    }
    EXPECT_EQ(titles.at("tabgrp-100-s1"), snapshot.windows.at(WindowID("pending-100")).title);
}

// Records rewritten in place remake only the chips that hold them, into what a whole build makes.
TEST(StripItem, UpdatedItemsEqualAWholeBuildAndShareTheChipsOfUnchangedWindows) {
    const std::string browser = "com.example.browser";
    const VuzeSnapshot start = snapshotOf({
        inGroup(window(10, 100, minimized, browser), "tabgrp-100-s1"),
        inGroup(window(11, 100, active, browser), "tabgrp-100-s1"),
        window(20, 200, inactive, "com.example.editor"),
        window(21, 200, inactive, "com.example.editor"),
        fallback(400, "com.example.music", "Music"),
    });
    const auto number = [](std::uint32_t n) { return WindowID::forWindowNumber(n); };
    struct Case {
        const char* name;
        std::function<void(VuzeSnapshot::Windows&)> change;
        std::vector<WindowID> changed;
    };
    const std::vector<Case> cases = {
        {"a window retitled", [&](auto& w) { w.at(number(20)).title = "Renamed"; }, {number(20)}},
        {"the tab group's action window minimized, another acts",
         [&](auto& w) {
             w.at(number(11)).status = minimized;
             w.at(number(10)).status = inactive;
         },
         {number(10), number(11)}},
        {"a tab the chip does not show retitled",
         [&](auto& w) { w.at(number(10)).title = "Tab"; },
         {number(10)}},
        {"the focus moved between two chips",
         [&](auto& w) {
             w.at(number(20)).status = active;
             w.at(number(11)).status = inactive;
         },
         {number(20), number(11)}},
        {"a fallback retitled",
         [&](auto& w) { w.at(WindowID::fallback("com.example.music")).title = "Music 2"; },
         {WindowID::fallback("com.example.music")}},
    };
    const auto before = StripItem::makeSharedItems(start.windows, start.orderedWindowIDs, {});
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        VuzeSnapshot snapshot = start;
        testCase.change(snapshot.windows);
        const auto updated = StripItem::updatedSharedItems(before, snapshot.windows, testCase.changed);
        ASSERT_TRUE(updated.has_value());
        ASSERT_EQ(updated->size(), before.size());
        const auto whole = StripItem::makeItems(snapshot.windows, snapshot.orderedWindowIDs);
        for (std::size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(*(*updated)[i], whole[i]) << whole[i].id;
            // A chip equal to the one before is that chip, not a copy.
            EXPECT_EQ((*updated)[i].shared() == before[i].shared(), *before[i] == whole[i]) << whole[i].id;
        }
    }
    // A window no chip holds is left to a whole build.
    EXPECT_FALSE(StripItem::updatedSharedItems(before, start.windows, std::vector{number(99)}).has_value());
}

TEST(StripItem, EmptyOrUnknownOrderGivesNoItems) {
    const VuzeSnapshot snapshot = snapshotOf({window(1, 100, active)});
    EXPECT_TRUE(StripItem::makeItems(snapshot.windows, {}).empty());
    EXPECT_TRUE(StripItem::makeItems(snapshot.windows, {WindowID("cgw-2"), WindowID("cgw-3")}).empty());
}

TEST(StripItem, MinimizedRecordWithoutNumberActsOnItself) {
    const VuzeSnapshot snapshot = snapshotOf({withoutNumber(window(1, 100, minimized), "pending-a")});
    const std::vector<StripItem> items = StripItem::makeItems(snapshot.windows, snapshot.orderedWindowIDs);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].actionWindowID, "pending-a");
    EXPECT_EQ(items[0].windowNumber, std::nullopt);
}

TEST(StripItem, EqualityAndHashingCoverEveryFieldWithStandardizedBounds) {
    const VuzeSnapshot snapshot = snapshotOf({window(1, 100, active)});
    const StripItem item = StripItem::makeItems(snapshot.windows, snapshot.orderedWindowIDs).front();
    StripItem flipped = item;
    flipped.bounds = platform::Rect(item.bounds->maxX(), 0, -item.bounds->width(), item.bounds->height());
    EXPECT_EQ(item, flipped);
    EXPECT_EQ(std::hash<StripItem>{}(item), std::hash<StripItem>{}(flipped));

    StripItem moreMembers = item;
    moreMembers.memberWindowIDs.push_back("cgw-2");
    EXPECT_NE(item, moreMembers);
    StripItem noBounds = item;
    noBounds.bounds.reset();
    EXPECT_NE(item, noBounds);
    StripItem cannotHide = item;
    cannotHide.canHide = false;
    EXPECT_NE(item, cannotHide);
}

// A window's application id, bundle and display are interned: records and chips still compare and hash them
// as text, so two encodings of one text are one value, while a chip rebuilt from another encoding is new.
TEST(StripItem, InternedTextsCompareAndHashAsTheirTextInRecordsAndChips) {
    struct Case {
        const char* name;
        std::string a;
        std::string b;
        bool equal;
    };
    const std::vector<Case> cases{
        {"the same text", "com.example.mail", "com.example.mail", true},
        {"another text", "com.example.mail", "com.example.notes", false},
        {"a text and its prefix", "com.example.mail", "com.example.mai", false},
        {"a display", "5E4F1C9A-0B7D-4E2A-9C3B-6D8E1F2A3B4C", "5E4F1C9A-0B7D-4E2A-9C3B-6D8E1F2A3B4D", false},
        {"non-ASCII in one encoding", "com.exempl\u00e4.caf\u00e9", "com.exempl\u00e4.caf\u00e9", true},
        {"non-ASCII in two encodings", "com.exempl\u00e4.caf\u00e9", "com.exempla\u0308.cafe\u0301", true},
        {"empty and not", "", "D1", false},
    };
    using Set = std::function<void(WindowRecord&, const std::string&)>;
    const std::vector<std::pair<const char*, Set>> fields{
        {"application id", [](WindowRecord& r, const std::string& text) { r.appID = AppID(text); }},
        {"bundle", [](WindowRecord& r, const std::string& text) { r.bundleIdentifier = text; }},
        {"display", [](WindowRecord& r, const std::string& text) { r.displayUUID = text; }},
    };
    for (const auto& c : cases) {
        for (const auto& [field, set] : fields) {
            SCOPED_TRACE(std::string(c.name) + ", " + field);
            WindowRecord a = window(1, 100, active), b = a;
            set(a, c.a);
            set(b, c.b);
            EXPECT_EQ(a == b, c.equal);
            const auto itemA = StripItem::makeItems(snapshotOf({a}).windows, {a.id}).front();
            const auto itemB = StripItem::makeItems(snapshotOf({b}).windows, {b.id}).front();
            EXPECT_EQ(itemA == itemB, c.equal);
            if (c.equal) {
                EXPECT_EQ(std::hash<WindowRecord>{}(a), std::hash<WindowRecord>{}(b));
                EXPECT_EQ(std::hash<StripItem>{}(itemA), std::hash<StripItem>{}(itemB));
            }
            // A chip is kept only for a record of the very same bytes.
            const SharedStripItem shared(itemA);
            const auto updated = StripItem::updatedSharedItems(std::span(&shared, 1), snapshotOf({b}).windows,
                                                               std::vector{b.id});
            ASSERT_TRUE(updated.has_value());
            EXPECT_EQ(updated->front().shared() == shared.shared(), c.a == c.b);
        }
    }
}

TEST(ChipLabelText, DisplayNameFallsBackOnlyForBlankNames) {
    EXPECT_EQ(chipAppDisplayName(std::nullopt, "Mail"), "Mail");
    EXPECT_EQ(chipAppDisplayName(" \n ", "Mail"), "Mail");
    EXPECT_EQ(chipAppDisplayName("  Mail  ", "Fallback"), "  Mail  ");
    EXPECT_EQ(chipAppDisplayName(std::nullopt, kOwnProcessName), "Taskbar");
    EXPECT_EQ(chipAppDisplayName(kOwnProcessName, "Mail"), "Taskbar");
}

TEST(ChipLabelText, TitleWithoutAppName) {
    struct Case {
        std::string title;
        std::string appName;
        std::string expected;
    } cases[] = {
        {"Inbox \u2014 Mail", "Mail", "Inbox"},
        {"Inbox-Mail", " Mail ", "Inbox"},
        {"Inbox \u00B7 Mail", "Mail", "Inbox"},
        {"Inbox | Mail", "Mail", "Inbox"},
        {"Mail", "Mail", "Mail"},
        {" - Mail", "Mail", " - Mail"},
        {"InboxMail", "Mail", "InboxMail"},
        {"Inbox \u2014 mail", "Mail", "Inbox \u2014 mail"},
        {"Inbox", "  ", "Inbox"},
        // Characters are grapheme clusters compared canonically: a decomposed é ends the title all the same.
        {"Notes \u2013 Cafe\u0301", "Caf\u00E9", "Notes"},
        // An accent that combines with the dash leaves no separator to find.
        {"Inbox -\u0301Mail", "Mail", "Inbox -\u0301Mail"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(windowTitleWithoutAppName(c.title, c.appName), c.expected) << c.title << " / " << c.appName;
    }
}

} // namespace
