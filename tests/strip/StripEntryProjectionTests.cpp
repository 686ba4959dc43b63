#include "ProjectionFixture.h"
#include "platform/DesktopRoles.h"
#include "strip/StripChip.h"
#include "support/CountingMemory.h"

#include <gmock/gmock.h>

namespace wrenfold::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Zones = ProjectionTest;

StripDragState::Payload stripPayload(std::string id) {
    StripDragState::Payload payload;
    payload.id = std::move(id);
    return payload;
}

WindowDisplayAttribution::Display display(std::string uuid) {
    WindowDisplayAttribution::Display d{};
    d.uuid = std::move(uuid);
    return d;
}

TEST_F(Zones, ZonesFollowInOrderJoinedByNumberedDividersAndTheTrashDivider) {
    struct Case {
        const char* name;
        bool messaging, live, shelf, folders, trash, ghostInFolders;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"every zone",
         true,
         true,
         false,
         true,
         true,
         false,
         {"msg-app-com.chat", "zone-divider-0", "W", "zone-divider-1", "folder-/Docs", "trash"}},
        {"no folders: only the Trash follows",
         true,
         true,
         false,
         false,
         true,
         false,
         {"msg-app-com.chat", "zone-divider-0", "W", "zone-divider-trash", "trash"}},
        {"a folder ghost keeps the numbered divider",
         true,
         true,
         false,
         false,
         true,
         true,
         {"msg-app-com.chat", "zone-divider-0", "W", "zone-divider-1", "extghost-folder", "trash"}},
        {"live zone first", false, true, false, true, false, false, {"W", "zone-divider-0", "folder-/Docs"}},
        {"shelf heads the strip", false, true, true, false, false, false, {"shelf", "zone-divider-0", "W"}},
        {"an empty live zone gets no divider",
         true,
         false,
         false,
         false,
         true,
         false,
         {"msg-app-com.chat", "zone-divider-trash", "trash"}},
        {"nothing at all", false, false, false, false, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        input = {};
        std::string w;
        if (c.live)
            w = window("com.example.editor");
        if (c.messaging) {
            input.messagingBundleIDs = {"com.chat"};
            input.runningBundleIDs.insert("com.chat");
        }
        input.showShelf = c.shelf;
        input.showTrash = c.trash;
        if (c.folders)
            input.folderPaths = {"/Docs"};
        if (c.ghostInFolders)
            input.externalDropGhost = StripDropGhost{StripDropGhost::Zone::folder, "", 7};
        auto expected = c.expected;
        std::ranges::replace(expected, std::string("W"), w);
        EXPECT_THAT(ids(project().entries), ElementsAreArray(expected));
    }
}

TEST_F(ProjectionTest, MembershipDecidesWhichChipsAnApplicationGets) {
    input.showTrash = true;
    const auto drawn = window("com.example.drawer");
    input.drawerBundleIDs = {"com.example.drawer"};
    fallback("com.apple.finder");
    const auto trashWindow = window("com.apple.finder", "Trash");
    const auto finderDocs = window("com.apple.finder", "Documents");
    fallback("com.example.kept");
    input.keptBundleIDs = {"com.example.kept", "com.example.stopped", "com.example.withwindow"};
    const auto realWindow = window("com.example.withwindow", "Report");

    const auto projection = project();
    EXPECT_THAT(ids(projection.entries), ElementsAre("app-com.example.kept", "app-com.example.stopped",
                                                     finderDocs, realWindow, "zone-divider-trash", "trash"));
    EXPECT_EQ(projection.trashAbsorbedIDs, std::set{WindowID(trashWindow)});
    EXPECT_THAT(projection.drawerBundleIDs, ElementsAre("com.example.drawer"));
    EXPECT_THAT(*projection.liveOrderIDs, ::testing::Not(::testing::Contains(drawn)));
    EXPECT_EQ(projection.appKeyByChipID->at("app-com.example.kept"), "com.example.kept");
    EXPECT_EQ(projection.badgeEntryIDByBundle->at("com.apple.finder"), finderDocs);

    // Finder kept: its fallback chip shows (never a kept chip); the Trash window is a chip without the Trash.
    input.keptBundleIDs.push_back("com.apple.finder");
    input.showTrash = false;
    const auto withoutTrash = project();
    EXPECT_THAT(ids(withoutTrash.entries),
                ElementsAre("app-com.example.kept", "app-com.example.stopped", "app-com.apple.finder",
                            trashWindow, finderDocs, realWindow));
    EXPECT_THAT(withoutTrash.trashAbsorbedIDs, IsEmpty());
}

TEST_F(ProjectionTest, AKeptFileManagerThatIsNotRunningHasItsLauncherChip) {
    // A desktop whose file manager starts when asked, as an X11 session's.
    auto roles = platform::DesktopRoles::simulated();
    roles.fileManagerAlwaysRuns = false;
    platform::setDesktopRoles(roles);
    struct RolesRestored {
        ~RolesRestored() { platform::setDesktopRoles(platform::DesktopRoles::simulated()); }
    } restored;
    const std::string files = platform::fileManagerBundleIdentifier();
    input.showTrash = false;
    input.keptBundleIDs = {files, "com.example.kept"};
    const auto projection = project();
    EXPECT_THAT(ids(projection.entries), ElementsAre("app-" + files, "app-com.example.kept"));
    EXPECT_TRUE(projection.entries.front().is<StripEntry::KeptApp>());

    // Once it runs, its own chip takes the place.
    fallback(files);
    const auto running = project();
    EXPECT_THAT(ids(running.entries), ElementsAre("app-com.example.kept", "app-" + files));
    EXPECT_TRUE(running.entries.back().is<StripEntry::Window>());
}

// Each file manager names the Trash window in its own words (pcmanfm shows its location where the desktop
// gives the Trash no name); the Trash chip stands for it under any of them.
TEST_F(ProjectionTest, TheTrashChipTakesTheTrashWindowUnderEveryFileManagersName) {
    for (const char* title : {"Trash", "Trash Can", "Wastebasket", "Rubbish Bin", "废纸篓", "trash:///"}) {
        SCOPED_TRACE(title);
        input = {};
        input.showTrash = true;
        const auto trashWindow = window("com.apple.finder", title);
        window("com.apple.finder", "Documents");
        EXPECT_EQ(project().trashAbsorbedIDs, std::set{WindowID(trashWindow)});
    }
}

TEST_F(ProjectionTest, ThePublishedChipsAreReadAsTheyStandUnlessTheTrashTakesWindows) {
    window("com.example.a", "A");
    window("com.example.b", "B");
    const auto made = project();
    const VuzeSnapshot published = input.snapshot;
    const auto items = StripItem::makeSharedItems(published.windows, published.orderedWindowIDs, {});
    input.snapshot = {};
    input.publishedSnapshot = &published;
    input.publishedItems = &items;
    const auto read = project();
    EXPECT_EQ(read, made);
    ASSERT_EQ(read.snapshotItems.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(read.snapshotItems[i].shared(), items[i].shared()) << i;

    // A Trash window leaves the chips: they are made again without it.
    input.showTrash = true;
    input.snapshot = published;
    input.publishedSnapshot = nullptr;
    const auto trashWindow = window("com.apple.finder", "Trash");
    window("com.apple.finder", "Documents");
    const VuzeSnapshot withTrash = input.snapshot;
    const auto withTrashItems = StripItem::makeSharedItems(withTrash.windows, withTrash.orderedWindowIDs, {});
    const auto expected = project();
    ASSERT_EQ(expected.trashAbsorbedIDs, std::set{WindowID(trashWindow)});
    input.snapshot = {};
    input.publishedSnapshot = &withTrash;
    input.publishedItems = &withTrashItems;
    const auto absorbed = project();
    EXPECT_EQ(absorbed, expected);
    EXPECT_TRUE(std::ranges::none_of(absorbed.snapshotItems,
                                     [&](const StripItem& item) { return item.id == trashWindow; }));
}

TEST_F(ProjectionTest, AMessagingApplicationsMainWindowIsAbsorbedAndItsOtherWindowsStay) {
    input.messagingBundleIDs = {"com.chat"};
    appNames.noteRunningName("Chat", "com.chat");
    fallback("com.chat");
    const auto main = window("com.chat", "Chat");
    const auto other = window("com.chat", "Settings export");

    const auto projection = project();
    EXPECT_THAT(ids(projection.entries),
                ElementsAre("msg-app-com.chat", "zone-divider-0", other, "zone-divider-trash", "trash"));
    EXPECT_EQ(projection.entries.front().as<StripEntry::MessagingApp>()->mainWindow->id, main);
    EXPECT_EQ(projection.messagingAbsorbedIDs, std::set{main});
    EXPECT_THAT(projection.messagingIDs, ElementsAre("com.chat"));
    // The zone's applications carry no badge from the strip.
    EXPECT_FALSE(projection.badgeEntryIDByBundle->contains("com.chat"));
    // The choice is logged once, titles private.
    project();
    ASSERT_EQ(log.count("[msgmain] bid=com.chat"), 1u);
    EXPECT_EQ(log.count("Settings export"), 0u);
}

TEST_F(ProjectionTest, ThePerDisplayFilterSendsEachChipToItsDisplaysStrip) {
    input.placement = TaskbarScreenPlacement::Mode::allScreensPerDisplay;
    input.displayTable.displays = {display("D1"), display("D2")};
    input.displayTable.primaryUUID = "D1";
    const auto onD1 = window("com.example.a", "A", WindowStatus::inactive, "D1");
    const auto onD2 = window("com.example.b", "B", WindowStatus::inactive, "D2");
    const auto unknown = window("com.example.c", "C", WindowStatus::inactive, "D9");
    fallback("com.example.home");
    input.noWindowHomeByBundle = {{"com.example.home", "D2"}};
    input.keptBundleIDs = {"com.example.stopped"};
    input.showTrash = false;

    struct Case {
        const char* name;
        std::string display;
        TaskbarScreenPlacement::Mode mode;
        std::vector<std::string> expected;
    };
    for (const auto& c : std::vector<Case>{
             {"primary strip",
              "D1",
              TaskbarScreenPlacement::Mode::allScreensPerDisplay,
              {"app-com.example.stopped", onD1, unknown}},
             {"second strip",
              "D2",
              TaskbarScreenPlacement::Mode::allScreensPerDisplay,
              {"app-com.example.stopped", onD2, "app-com.example.home"}},
             {"all screens shows everything",
              "D2",
              TaskbarScreenPlacement::Mode::allScreens,
              {"app-com.example.stopped", onD1, onD2, unknown, "app-com.example.home"}},
         }) {
        SCOPED_TRACE(c.name);
        input.displayUUID = c.display;
        input.placement = c.mode;
        const auto projection = project();
        EXPECT_THAT(ids(projection.entries), ElementsAreArray(c.expected));
        EXPECT_EQ(projection.otherDisplayIDs->size(), 5 - c.expected.size());
    }

    // A chip dragged from the strip stays on the surface holding the drag only.
    input.placement = TaskbarScreenPlacement::Mode::allScreensPerDisplay;
    input.drag.inFlightPayload = stripPayload(onD1);
    input.drag.activeStripSurfaceID = "strip-2";
    input.stripSurfaceID = "strip-2";
    EXPECT_THAT(ids(project().entries), ::testing::Contains(onD1));
    input.stripSurfaceID = "strip-1";
    input.displayUUID = "D1";
    EXPECT_TRUE(project().otherDisplayIDs->contains(onD1));
}

TEST_F(ProjectionTest, LabelsAreTheTitlesWithoutTheApplicationName) {
    const auto blank = window("com.example.editor", "  ");
    const auto named = window("com.example.viewer", "Photo.png - viewer");
    const auto held = window("com.example.player", "Song 2");
    input.heldLabelTitlesByChipID = {{held, "Song 1"}};
    // A chip's label, found under its application.
    const auto label = [](const StripLabelTable& labels, std::string_view app, const std::string& chipID) {
        const std::string* found = labels.find(app, chipID);
        return found ? std::optional(*found) : std::nullopt;
    };
    const auto labels = project().labelTitles;
    EXPECT_EQ(label(labels, "com.example.editor", blank), "editor");
    EXPECT_EQ(label(labels, "com.example.viewer", named), "Photo.png");
    EXPECT_EQ(label(labels, "com.example.player", held), "Song 1");
    EXPECT_EQ(label(labels, "com.example.viewer", blank), std::nullopt);

    // Two chips of one application lose their shared leading part; a single chip is never trimmed.
    const auto first = window("com.example.writer", "Project — a.txt");
    const auto second = window("com.example.writer", "Project — b.txt");
    window("com.example.single", "Project — c.txt");
    const auto trimmed = project().labelTitles;
    EXPECT_EQ(label(trimmed, "com.example.writer", first), "a.txt");
    EXPECT_EQ(label(trimmed, "com.example.writer", second), "b.txt");
    EXPECT_EQ(label(trimmed, "com.example.single", "cgw-" + std::to_string(nextNumber - 1)),
              "Project — c.txt");
}

TEST_F(ProjectionTest, KeptTitleCachesLabelAsAFreshProjectionDoesAfterEveryChange) {
    StripLabelTitleCache kept;
    StripLabelTitleCache tiny(1); // starts over on nearly every title
    const auto expectSameLabels = [&](const char* step) {
        const auto fresh = project().labelTitles;
        for (StripLabelTitleCache* cache : {&kept, &tiny}) {
            auto services = this->services();
            services.labelTitles = cache;
            EXPECT_EQ(makeStripProjection(input, services).labelTitles, fresh) << step;
        }
    };
    const auto first = window("com.example.writer", "Project — a.txt - writer");
    const auto second = window("com.example.writer", "Project — b.txt");
    window("com.example.viewer", "Project — b.txt");
    expectSameLabels("first render");
    expectSameLabels("nothing changed");
    input.snapshot.windows.at(WindowID(second)).title = "Draft — b.txt";
    expectSameLabels("a retitle ends the shared part");
    input.heldLabelTitlesByChipID = {{first, "Project — c.txt"}};
    expectSameLabels("a held title");
    input.snapshot.windows.erase(WindowID(second));
    std::erase(input.snapshot.orderedWindowIDs, WindowID(second));
    expectSameLabels("the group shrank to one chip");
    kept.clear();
    expectSameLabels("the kept titles let go");
}

// After a burst of retitles the tables hold a dozen blocks a title: a clear gives them back in their arenas'
// few large ones, every one of them, rather than one by one.
TEST(StripLabelTitleCacheTest, AClearGivesEveryTitleBackInAFewBlocks) {
    CountingMemory memory;
    StripLabelTitleCache titles(16384, &memory);
    for (int i = 0; i < 1000; ++i) {
        const std::string edited = "Edited document " + std::to_string(i) + " in a long session - Writer";
        titles.groupLabels("com.example.writer",
                           {{edited, "Writer"}, {"Notes for the long session - Writer", "Writer"}});
    }
    memory.freed = 0;
    titles.clear();
    EXPECT_EQ(memory.held, 0);
    EXPECT_LT(memory.freed, 100);
    EXPECT_THAT(titles.groupLabels("com.example.writer",
                                   {{"Draft one - Writer", "Writer"}, {"Draft two - Writer", "Writer"}}),
                ElementsAre("Draft one", "Draft two"));
}

TEST_F(ProjectionTest, AProjectionBuiltOnThePreviousEqualsAFreshOneAfterEveryChange) {
    StripLabelTitleCache titles;
    auto kept = services();
    kept.labelTitles = &titles;
    const auto a1 = window("com.example.a", "Project — one", WindowStatus::active, "D1");
    const auto a2 = window("com.example.a", "Project — two", WindowStatus::inactive, "D1");
    const auto b1 = window("com.example.b", "Notes", WindowStatus::inactive, "D1");
    fallback("com.example.idle");
    input.displayTable.displays = {display("D1"), display("D2")};
    input.displayTable.primaryUUID = "D1";
    input.displayUUID = "D1";
    input.placement = TaskbarScreenPlacement::Mode::allScreensPerDisplay;
    const auto record = [&](const std::string& id) -> WindowRecord& {
        return input.snapshot.windows.at(WindowID(id));
    };
    std::string added;

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"nothing changed", [] {}},
        {"a window added", [&] { added = window("com.example.b", "Notes 2", WindowStatus::inactive, "D1"); }},
        {"a window retitled", [&] { record(a2).title = "Project — three"; }},
        {"a window moved to another display", [&] { record(b1).displayUUID = "D2"; }},
        {"a window minimized", [&] { record(a1).status = WindowStatus::minimized; }},
        {"an application hidden",
         [&] {
             record(b1).status = WindowStatus::hidden;
             record(added).status = WindowStatus::hidden;
         }},
        {"a window removed",
         [&] {
             input.snapshot.windows.erase(WindowID(a1));
             std::erase(input.snapshot.orderedWindowIDs, WindowID(a1));
         }},
        {"windows reordered", [&] { std::ranges::reverse(input.snapshot.orderedWindowIDs); }},
        {"an application kept",
         [&] {
             input.keptBundleIDs = {"com.example.idle", "com.example.stopped"};
         }},
        {"an application moved to the drawer", [&] { input.drawerBundleIDs = {"com.example.a"}; }},
        {"out of the drawer and unkept",
         [&] {
             input.drawerBundleIDs.clear();
             input.keptBundleIDs.clear();
         }},
    };
    auto previous = makeStripProjection(input, kept);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        input.previous = &previous;
        auto incremental = makeStripProjection(input, kept);
        input.previous = nullptr;
        EXPECT_EQ(incremental, project());
        // Items whose windows did not change are the earlier projection's, not copies.
        for (const SharedStripItem& item : incremental.snapshotItems) {
            const auto earlier = std::ranges::find(previous.snapshotItems, item->id,
                                                   [](const SharedStripItem& i) { return i->id; });
            if (earlier != previous.snapshotItems.end() && **earlier == *item) {
                EXPECT_EQ(earlier->shared(), item.shared()) << item->id;
            }
        }
        previous = std::move(incremental);
    }
}

// A change that only rewrites a few chips updates the projection before it; every other change needs a whole
// build. Either way the projection equals the whole build's.
TEST_F(ProjectionTest, AnUpdatedProjectionEqualsAWholeBuildAndOnlyRewrittenChipsUpdate) {
    StripLabelTitleCache titles;
    auto kept = services();
    kept.labelTitles = &titles;
    const std::string files = platform::fileManagerBundleIdentifier();
    const auto a1 = window("com.example.a", "Project — one", WindowStatus::active, "D1");
    const auto a2 = window("com.example.a", "Project — two", WindowStatus::inactive, "D1");
    const auto b1 = window("com.example.b", "Notes", WindowStatus::inactive, "D1");
    const auto m1 = window("com.example.chat", "Inbox", WindowStatus::inactive, "D1");
    window("com.example.chat", "Team", WindowStatus::inactive, "D1");
    const auto f1 = window(files, "Documents", WindowStatus::inactive, "D1");
    window(files, "Downloads", WindowStatus::inactive, "D1");
    fallback("com.example.idle");
    input.messagingBundleIDs = {"com.example.chat"};
    input.displayTable.displays = {display("D1"), display("D2")};
    input.displayTable.primaryUUID = "D1";
    input.displayUUID = "D1";
    input.placement = TaskbarScreenPlacement::Mode::allScreensPerDisplay;
    input.frontWindowBar = true;
    input.heldLabelTitlesByChipID = {{b1, "Notes held"}};
    const auto record = [&](const std::string& id) -> WindowRecord& {
        return input.snapshot.windows.at(WindowID(id));
    };
    std::string opened;

    struct Step {
        const char* name;
        std::function<void()> change;
        bool updates;
        // The application whose chips the change rewrote: an update writes its labels afresh.
        std::string rewrittenApp = {};
    };
    const std::vector<Step> steps = {
        {"nothing changed", [] {}, true},
        {"a window retitled", [&] { record(a2).title = "Project — three"; }, true, "com.example.a"},
        {"a held title's window retitled", [&] { record(b1).title = "Notes 2"; }, true, "com.example.b"},
        {"the focus moved",
         [&] {
             record(a1).status = WindowStatus::inactive;
             record(a2).status = WindowStatus::active;
         },
         true, "com.example.a"},
        {"a window minimized", [&] { record(a1).status = WindowStatus::minimized; }, true, "com.example.a"},
        {"a window's frame changed", [&] { record(a1).bounds = platform::Rect(5, 5, 300, 200); }, true,
         "com.example.a"},
        {"a messaging window retitled", [&] { record(m1).title = "Inbox (3)"; }, false},
        {"a window opened",
         [&] { opened = window("com.example.b", "Notes 3", WindowStatus::inactive, "D1"); }, false},
        {"a window closed",
         [&] {
             input.snapshot.windows.erase(WindowID(opened));
             std::erase(input.snapshot.orderedWindowIDs, WindowID(opened));
         },
         false},
        {"windows reordered", [&] { std::ranges::reverse(input.snapshot.orderedWindowIDs); }, false},
        {"a window moved to another display", [&] { record(a2).displayUUID = "D2"; }, false},
        {"an application hidden", [&] { record(b1).status = WindowStatus::hidden; }, false},
        {"a hidden application's window retitled", [&] { record(b1).title = "Notes 4"; }, true,
         "com.example.b"},
        {"a file manager window became the Trash", [&] { record(f1).title = "Trash"; }, false},
        {"a retitle while the Trash holds a window", [&] { record(a1).title = "Project — four"; }, false},
    };
    // The tables no in-place rewrite changes: an update shares them with the projection before.
    const auto sharesUnchangedTables = [](const StripProjection& a, const StripProjection& b) {
        return a.liveOrderIDs.sharesWith(b.liveOrderIDs) &&
               a.projectedLiveOrder.sharesWith(b.projectedLiveOrder) &&
               a.appKeyByChipID.sharesWith(b.appKeyByChipID) && a.layoutKeys.sharesWith(b.layoutKeys) &&
               a.otherDisplayIDs.sharesWith(b.otherDisplayIDs) &&
               a.snapshotBundleIDs.sharesWith(b.snapshotBundleIDs) &&
               a.hiddenBundleIDs.sharesWith(b.hiddenBundleIDs) &&
               a.badgeEntryIDByBundle.sharesWith(b.badgeEntryIDByBundle);
    };
    auto previous = makeStripProjection(input, kept);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const auto whole = project();
        const auto updated = updatedStripProjection(previous, input, kept);
        ASSERT_EQ(updated.has_value(), step.updates);
        if (updated) {
            // Compared by content: the whole build shares nothing with the update.
            EXPECT_FALSE(whole.liveOrderIDs.sharesWith(updated->liveOrderIDs));
            EXPECT_EQ(*updated, whole);
            EXPECT_TRUE(sharesUnchangedTables(*updated, previous));
            // Only the rewritten application's labels are new; the others' are the ones before.
            for (const std::string& app : std::vector<std::string>{"com.example.a", "com.example.b", files}) {
                EXPECT_EQ(updated->labelTitles.sharesWith(previous.labelTitles, app),
                          app != step.rewrittenApp)
                    << app;
            }
        }
        previous = updated ? *updated : makeStripProjection(input, kept);
    }
}

// Windows that open or close beside their application's put their chips into the projection before, or take
// them out, where the inventory and the stored order place them. After every step of arrivals, retitles,
// closes and order moves the kept projection equals a whole build of the same input; a change it cannot
// follow chip by chip is built whole.
TEST_F(ProjectionTest, WindowsThatComeAndGoBesideTheirApplicationsAreSplicedAsAWholeBuildPlacesThem) {
    StripLabelTitleCache titles;
    // The stored order: the chips it knows in its order, a new chip after the last of its application's.
    std::vector<std::string> stored;
    auto kept = services();
    kept.labelTitles = &titles;
    kept.projectedOrder = [&stored](const auto& ids, const auto& keys, const auto&) {
        std::vector<std::string> shown;
        for (const auto& id : stored) {
            if (std::ranges::find(ids, id) != ids.end())
                shown.push_back(id);
        }
        for (const auto& id : ids) {
            if (std::ranges::find(shown, id) != shown.end())
                continue;
            const auto sibling =
                std::ranges::find_if(shown.rbegin(), shown.rend(), [&](const std::string& s) {
                    return keys.contains(s) && keys.at(s) == keys.at(id);
                });
            shown.insert(sibling.base(), id);
        }
        return shown;
    };
    const auto a1 = window("com.example.a", "Project — one", WindowStatus::active);
    const auto a2 = window("com.example.a", "Project — two");
    const auto b1 = window("com.example.b", "Notes");
    const auto b2 = window("com.example.b", "Notes 2");
    window("com.example.chat", "Inbox");
    window("com.example.single", "Alone");
    input.keptBundleIDs = {"com.example.k", "com.example.a"};
    input.messagingBundleIDs = {"com.example.chat"};
    input.showShelf = true;
    input.frontWindowBar = true;
    input.folderPaths = {"/Users/me/Documents"};
    input.heldLabelTitlesByChipID = {{a2, "Project — held"}};
    const auto record = [&](const std::string& id) -> WindowRecord& {
        return input.snapshot.windows.at(WindowID(id));
    };
    // A window of `bundleID` placed in the inventory before `before`, or at its end.
    const auto open = [&](const std::string& bundleID, const std::string& title,
                          std::optional<std::string> before = std::nullopt) {
        const auto id = window(bundleID, title);
        auto& order = input.snapshot.orderedWindowIDs;
        if (before) {
            order.pop_back();
            order.insert(std::ranges::find(order, WindowID(*before)), WindowID(id));
        }
        return id;
    };
    const auto close = [&](const std::string& id) {
        input.snapshot.windows.erase(WindowID(id));
        std::erase(input.snapshot.orderedWindowIDs, WindowID(id));
    };
    std::string a3;
    std::string a4;
    std::string a5;

    // `updates`: the projection before is brought up to date; a change of the stored order itself is always
    // built whole, as the strip does.
    enum class Expect { updates, buildsWhole, orderMoved };
    struct Step {
        const char* name;
        std::function<void()> change;
        Expect expect;
    };
    const std::vector<Step> steps = {
        {"a window opened in the middle of its application's",
         [&] { a3 = open("com.example.a", "Project — three", b1); }, Expect::updates},
        {"a window opened before its application's first", [&] { a4 = open("com.example.a", "Draft", a1); },
         Expect::updates},
        {"a window retitled", [&] { record(a2).title = "Project — two (edited)"; }, Expect::updates},
        {"two windows opened together at the end beside their application's",
         [&] {
             close(b2);
             input.snapshot.orderedWindowIDs.push_back(WindowID(b2));
             std::erase(input.snapshot.orderedWindowIDs, WindowID(b1));
             input.snapshot.orderedWindowIDs.push_back(WindowID(b1));
         },
         Expect::buildsWhole},
        {"the window that shows the badge closed", [&] { close(a1); }, Expect::updates},
        {"a window closed while another was retitled",
         [&] {
             close(a3);
             record(a4).title = "Draft (edited)";
         },
         Expect::updates},
        {"a chip moved in the stored order",
         [&] {
             std::erase(stored, a2);
             stored.insert(stored.begin(), a2);
         },
         Expect::orderMoved},
        {"a window opened beside the moved chip", [&] { a5 = open("com.example.a", "Project — five", a2); },
         Expect::updates},
        {"a window opened at the end after another application's",
         [&] { open("com.example.a", "Project — six"); }, Expect::buildsWhole},
        {"a window of a new application opened", [&] { open("com.example.new", "Fresh", b1); },
         Expect::buildsWhole},
        {"a messaging window opened", [&] { open("com.example.chat", "Team", b1); }, Expect::buildsWhole},
        {"an application's last window but one closed", [&] { close(a5); }, Expect::updates},
        {"a window hidden", [&] { record(b1).status = WindowStatus::hidden; }, Expect::buildsWhole},
        {"an application's last window closed", [&] { close(b1); }, Expect::buildsWhole},
    };
    auto previous = makeStripProjection(input, kept);
    stored = previous.projectedLiveOrder;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const auto whole = makeStripProjection(input, kept);
        if (step.expect != Expect::orderMoved) {
            const auto updated = updatedStripProjection(previous, input, kept);
            ASSERT_EQ(updated.has_value(), step.expect == Expect::updates);
            if (updated) {
                EXPECT_EQ(*updated, whole);
                EXPECT_EQ(ids(updated->entries), ids(whole.entries));
            }
        }
        previous = whole;
        // The order store commits the order the projection foresaw.
        stored = previous.projectedLiveOrder;
    }
}

TEST_F(ProjectionTest, AChangeToOneProjectionsSharedTableLeavesTheOthersAsTheyWere) {
    const auto a1 = window("com.example.a", "One");
    window("com.example.a", "Two");
    window("com.example.b", "Notes");
    const auto previous = project();
    input.snapshot.windows.at(WindowID(a1)).title = "One again";
    auto updated = updatedStripProjection(previous, input, services());
    ASSERT_TRUE(updated);
    ASSERT_TRUE(updated->appKeyByChipID.sharesWith(previous.appKeyByChipID));

    updated->liveOrderIDs.edit().push_back("cgw-99");
    updated->appKeyByChipID.edit()["cgw-99"] = "com.example.c";
    updated->layoutKeys.edit().clear();

    EXPECT_FALSE(updated->appKeyByChipID.sharesWith(previous.appKeyByChipID));
    EXPECT_NE(*updated, previous);
    input.snapshot.windows.at(WindowID(a1)).title = "One";
    EXPECT_EQ(previous, project());
    EXPECT_EQ(previous.liveOrderIDs->size(), 3u);
    EXPECT_FALSE(previous.appKeyByChipID->contains("cgw-99"));
}

TEST_F(ProjectionTest, AProjectionIsUpdatedOnlyWhereNothingButTheInventoryChanged) {
    const auto a = window("com.example.a", "A");
    StripProjectionInput other = input;
    EXPECT_TRUE(sameSurroundings(input, other));
    other.snapshot.windows.at(WindowID(a)).title = "B";
    EXPECT_TRUE(sameSurroundings(input, other));
    const std::vector<std::function<void(StripProjectionInput&)>> changes = {
        [](auto& i) { i.keptBundleIDs = {"com.example.k"}; },
        [](auto& i) {
            i.heldLabelTitlesByChipID = {{"cgw-1", "held"}};
        },
        [](auto& i) { i.drag.stripSlotCollapsed = true; },
        [](auto& i) { i.folderPaths = {"/Users/me"}; },
        [](auto& i) { i.showTrash = false; },
    };
    for (const auto& change : changes) {
        StripProjectionInput changed = input;
        change(changed);
        EXPECT_FALSE(sameSurroundings(input, changed));
    }
    // A slot that a drag collapsed or a ghost holds changes the label groups: the projection is built whole.
    const auto previous = project();
    input.externalDropGhost = StripDropGhost{};
    EXPECT_FALSE(updatedStripProjection(previous, input, services()));
}

// A strip holds thousands of chips and rebuilds them on every change: a chip shows its projection's item
// itself, never a copy, whether made afresh or on the chip it was before.
TEST_F(ProjectionTest, ChipsShareTheItemsOfTheirProjectionAfterOneThatWent) {
    const auto a = window("com.example.a", "A");
    const auto b = window("com.example.b", "B");
    const auto c = window("com.example.c", "C");
    const OptimisticStates none;
    const auto build = [&](const StripProjection& projection, std::vector<StripChip>* previous) {
        return buildStripChips(projection, {.badgesByBundleID = {},
                                            .runningBundleIDs = {},
                                            .launchingBundleIDs = {},
                                            .messagingBundleIDs = {},
                                            .optimisticStates = none,
                                            .measureLabel = [](const std::string&) { return 50.0; },
                                            .previous = previous});
    };
    auto earlier = build(project(), nullptr);
    input.snapshot.windows.erase(WindowID(a));
    std::erase(input.snapshot.orderedWindowIDs, WindowID(a));
    const auto projection = project();

    auto chips = build(projection, &earlier);
    const auto fresh = build(projection, nullptr);
    ASSERT_EQ(chips.size(), fresh.size());
    for (std::size_t i = 0; i < chips.size(); ++i) {
        EXPECT_EQ(chips[i].entryID, fresh[i].entryID);
        EXPECT_EQ(chips[i].window.has_value(), fresh[i].window.has_value());
        if (chips[i].window && fresh[i].window) {
            EXPECT_EQ(chips[i].window->item.shared(), fresh[i].window->item.shared()) << chips[i].entryID;
        }
    }
    for (const std::string& id : {b, c}) {
        const auto entry = std::ranges::find(projection.entries, id, &StripEntry::id);
        ASSERT_NE(entry, projection.entries.end()) << id;
        EXPECT_EQ(&*std::ranges::find(chips, id, &StripChip::entryID)->window->item, entry->windowItem())
            << id;
    }
}

TEST_F(ProjectionTest, AChipWhoseLabelStaysKeepsItsMeasureAndAChangedLabelIsMeasuredAgain) {
    const auto kept = window("com.example.a", "Report");
    const auto retitled = window("com.example.b", "Draft");
    const OptimisticStates none;
    std::vector<std::string> measured;
    const auto build = [&](const StripProjection& projection, std::vector<StripChip>* previous,
                           double scale) {
        return buildStripChips(projection, {.scale = scale,
                                            .badgesByBundleID = {},
                                            .runningBundleIDs = {},
                                            .launchingBundleIDs = {},
                                            .messagingBundleIDs = {},
                                            .optimisticStates = none,
                                            .measureLabel =
                                                [&](const std::string& title) {
                                                    measured.push_back(title);
                                                    return 10.0 * static_cast<double>(title.size());
                                                },
                                            .previous = previous});
    };
    const auto widthOf = [](const std::vector<StripChip>& chips, const std::string& id) {
        return std::ranges::find(chips, id, &StripChip::entryID)->window->measuredLabelWidth;
    };
    auto earlier = build(project(), nullptr, 1);
    input.snapshot.windows.at(WindowID(retitled)).title = "Final draft";
    measured.clear();
    auto chips = build(project(), &earlier, 1);
    EXPECT_THAT(measured, ElementsAre("Final draft"));
    EXPECT_EQ(widthOf(chips, kept), 60);
    EXPECT_EQ(widthOf(chips, retitled), 110);

    // Another scale measures every label again.
    measured.clear();
    build(project(), &chips, 2);
    EXPECT_THAT(measured, ::testing::UnorderedElementsAre("Report", "Final draft"));
}

TEST_F(ProjectionTest, TheStoredOrderArrangesTheLiveZoneAndGhostsAreClamped) {
    const auto a = window("com.example.a");
    const auto b = window("com.example.b");
    input.showTrash = false;
    auto reversed = services();
    reversed.projectedOrder = [](const auto& liveIDs, const auto&, const auto&) {
        auto order = std::vector<std::string>(liveIDs.rbegin(), liveIDs.rend());
        order.push_back("gone"); // ids without an entry are dropped
        return order;
    };
    EXPECT_THAT(ids(makeStripProjection(input, reversed).entries), ElementsAre(b, a));

    for (const auto& [index, expected] : std::vector<std::pair<int, std::vector<std::string>>>{
             {-3, {"extghost-com.x", a, b}}, {1, {a, "extghost-com.x", b}}, {9, {a, b, "extghost-com.x"}}}) {
        input.externalDropGhost = StripDropGhost{StripDropGhost::Zone::live, "com.x", index};
        EXPECT_THAT(ids(project().entries), ElementsAreArray(expected)) << index;
    }
}

TEST_F(ProjectionTest, ADraggedChipsSlotCollapsesAndIsNamedAsDragging) {
    const auto a = window("com.example.a");
    const auto b = window("com.example.b");
    input.showTrash = false;
    input.drag.slotHiddenPayload = stripPayload(a);
    EXPECT_EQ(project().draggingID, a);
    input.drag.stripSlotCollapsed = true;
    EXPECT_THAT(ids(project().entries), ElementsAre(b));
    // Another surface holds the drag: nothing collapses here.
    input.drag.activeStripSurfaceID = "elsewhere";
    const auto elsewhere = project();
    EXPECT_THAT(ids(elsewhere.entries), ElementsAre(a, b));
    EXPECT_EQ(elsewhere.draggingID, std::nullopt);
}

} // namespace
} // namespace wrenfold::testing
