#include "platform/DispatchQueue.h"
#include "platform/sim/SimFinderScripting.h"
#include "support/SimDesktopTest.h"
#include "trash/FinderTrashClient.h"
#include "trash/TrashDirectoryWatcher.h"
#include "trash/TrashStateStore.h"

#include <gtest/gtest.h>

#include <set>

namespace wrenfold {
namespace {

using platform::SimFinderScripting;
using Request = SimFinderScripting::Request;

// Counts starts and stops; the test fires its signal by hand.
struct FakeObserver final : TrashDirectoryObserving {
    int starts = 0;
    int stops = 0;
    std::function<void()> onChange;
    void start(std::function<void()> handler) override {
        ++starts;
        onChange = std::move(handler);
    }
    void stop() override {
        ++stops;
        onChange = nullptr;
    }
};

// The store over the simulated Finder; files "exist" while they are in `onDisk`.
struct TrashStoreTest : testing::SimDesktopTest {
    SimFinderScripting finder;
    std::shared_ptr<platform::DispatchQueue> workQueue = platform.queues.make(
        "work", platform::QueueKind::concurrent, platform::QualityOfService::userInitiated);
    FakeObserver* observer = nullptr;
    std::set<std::string> onDisk;
    int beeps = 0;
    int sounds = 0;
    int stamps = 0;
    int reveals = 0;
    bool confirmAnswer = true;
    std::vector<TrashNotice> notices;
    std::vector<std::vector<std::string>> recycled;
    std::unique_ptr<TrashStateStore> store;

    void SetUp() override {
        auto fakeObserver = std::make_unique<FakeObserver>();
        observer = fakeObserver.get();
        auto client = std::make_shared<FinderTrashClient>(
            FinderTrashClient::Services{finder, platform.queues, platform.scheduler, platform.log, {}});
        store = std::make_unique<TrashStateStore>(TrashStateStore::Services{
            .scheduler = platform.scheduler,
            .workQueue = *workQueue,
            .workspace = workspace,
            .client = client,
            .directoryObserver = std::move(fakeObserver),
            .fileTrasher = [this](const std::string& path) -> std::expected<void, std::error_code> {
                if (onDisk.erase(path) == 0)
                    return std::unexpected(std::make_error_code(std::errc::no_such_file_or_directory));
                return {};
            },
            .changeStamp =
                [this] {
                    ++stamps;
                    return TrashChangeStamp{{{"/trash", platform::Date{double(finder.trashItems().size())}}}};
                },
            .confirmEmpty = [this](std::function<void(bool)> answer) { answer(confirmAnswer); },
            .beep = [this] { ++beeps; },
            .effects =
                TrashDropEffects{
                    .recycle =
                        [this](const std::vector<std::string>& paths, std::function<void()> completion) {
                            recycled.push_back(paths);
                            for (const auto& path : paths)
                                onDisk.erase(path);
                            completion();
                        },
                    .eject = [](const std::string&) -> std::expected<void, std::error_code> {
                        return std::unexpected(std::make_error_code(std::errc::device_or_resource_busy));
                    },
                    .itemExists = [this](const std::string& path) { return onDisk.contains(path); },
                    .displayName = [](const std::string& path) { return "name of " + path; },
                    .playTrashSound = [this] { ++sounds; },
                    .notify = [this](const TrashNotice& notice) { notices.push_back(notice); }},
            .isPlainTrashableItem = [](const std::string& path) { return !path.ends_with(".app"); }});
    }

    void startLive() {
        store->setEnabled(true);
        store->start([this] { ++reveals; });
        platform.settle();
    }
};

TEST_F(TrashStoreTest, startingWhileSwitchedOffReadsNothingUntilSwitchedOn) {
    store->start([] {});
    platform.settle();
    EXPECT_EQ(observer->starts, 0);
    EXPECT_EQ(finder.requestCount(Request::count), 0u);

    finder.setTrashItems({"file:///t/a"});
    store->setEnabled(true);
    platform.settle();
    EXPECT_EQ(observer->starts, 1);
    EXPECT_EQ(finder.requestCount(Request::count), 1u);
    EXPECT_TRUE(store->isFull());
    EXPECT_EQ(store->status(), FinderAutomationStatus::granted);
}

TEST_F(TrashStoreTest, aSignalWithAnUnchangedStampReadsNothing) {
    startLive();
    observer->onChange();
    platform.settle();
    EXPECT_EQ(finder.requestCount(Request::count), 2u); // the start's read and the first signal's
    observer->onChange();
    platform.settle();
    EXPECT_EQ(finder.requestCount(Request::count), 2u);

    finder.setTrashItems({"file:///t/a"});
    observer->onChange();
    platform.settle();
    EXPECT_EQ(finder.requestCount(Request::count), 3u);
    EXPECT_TRUE(store->isFull());
}

TEST_F(TrashStoreTest, switchingOffDuringAReadKeepsTheStateAndIgnoresTheAnswer) {
    startLive();
    finder.setTrashItems({"file:///t/a"});
    observer->onChange();
    platform.queues.drainAll(); // the stamp is taken; the read has not run
    platform.scheduler.runDue();
    store->setEnabled(false);
    platform.settle();
    EXPECT_FALSE(store->isFull());
    EXPECT_EQ(store->listing(), TrashListing::idle());
    EXPECT_EQ(observer->stops, 1);

    // The late read released its slot: switching on reads again.
    store->setEnabled(true);
    platform.settle();
    EXPECT_TRUE(store->isFull());
}

TEST_F(TrashStoreTest, deniedAutomationShowsEmptyAndListsNothing) {
    finder.setTrashItems({"file:///t/a"});
    finder.setPermission(SimFinderScripting::Permission::denied);
    startLive();
    EXPECT_EQ(store->status(), FinderAutomationStatus::denied);
    EXPECT_FALSE(store->isFull());
    store->requestListing();
    EXPECT_EQ(store->listing(), TrashListing::loading());
    platform.settle();
    EXPECT_EQ(store->listing(), TrashListing::unavailable());
}

TEST_F(TrashStoreTest, anUndecidedPermissionAsksTheUserOnceForAPurpose) {
    finder.setPermission(SimFinderScripting::Permission::undetermined);
    startLive();
    EXPECT_EQ(finder.consentPromptCount(), 0u); // reads never prompt
    std::optional<bool> granted;
    store->checkFinderPermission(TrashPermissionPurpose::listItems, [&](bool answer) { granted = answer; });
    platform.settle();
    EXPECT_EQ(finder.consentPromptCount(), 1u);
    EXPECT_EQ(granted, true);
    EXPECT_EQ(store->status(), FinderAutomationStatus::granted);
}

TEST_F(TrashStoreTest, overlappingPermissionChecksLetTheNewerDecide) {
    startLive();
    std::vector<bool> answers;
    store->checkFinderPermission(TrashPermissionPurpose::moveItems, [&](bool a) { answers.push_back(a); });
    store->checkFinderPermission(TrashPermissionPurpose::moveItems, [&](bool a) { answers.push_back(a); });
    platform.settle();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(TrashStoreTest, listingKeepsTheLoadedItemsUntilTheNewAnswerAndDropsAnswersAfterClosing) {
    finder.setTrashItems({"file:///t/b", "file:///t/a"});
    startLive();
    store->requestListing();
    platform.settle();
    ASSERT_TRUE(store->listing().isLoaded());
    EXPECT_EQ(store->listing().items.front().name, "a");

    finder.setTrashItems({"file:///t/c"});
    store->requestListing();
    EXPECT_EQ(store->listing().items.size(), 2u); // still the old items
    store->popupDidClose();
    platform.settle();
    EXPECT_EQ(store->listing().items.size(), 2u); // the answer came after closing
}

TEST_F(TrashStoreTest, aListingAskedForBeforeTheStoreIsLiveArrivesOnceItIs) {
    finder.setTrashItems({"file:///t/a"});
    store->requestListing();
    platform.settle();
    EXPECT_FALSE(store->listing().isLoaded());
    EXPECT_EQ(finder.requestCount(Request::list), 0u);
    startLive();
    ASSERT_TRUE(store->listing().isLoaded());
    EXPECT_EQ(store->listing().items.front().name, "a");
}

TEST_F(TrashStoreTest, recycleTrashesPlainItemsAndRefusesApplications) {
    startLive();
    onDisk = {"/home/u/Folder", "/Applications/Thing.app"};
    store->recycle({"/home/u/Folder", "/Applications/Thing.app"});
    platform.settle();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(store->isFull()); // shown at once; the confirming read may not overturn it
    EXPECT_EQ(onDisk, std::set<std::string>{"/Applications/Thing.app"});
}

TEST_F(TrashStoreTest, movingThroughFinderSendsTheItemsAndReportsWhatMoved) {
    startLive();
    onDisk = {"/d/a", "/d/b"};
    std::vector<std::string> moved;
    finder.setError(Request::deleteItems, 0);
    store->moveToTrash({"/d/a", "/d/b"}, [&](std::vector<std::string> paths) { moved = std::move(paths); });
    platform.settle();
    // Finder took them (the simulation does not touch the disk): nothing left its place.
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(beeps, 1);
    ASSERT_EQ(finder.deletions().size(), 1u);
    EXPECT_FALSE(finder.deletions().front().second);
}

TEST_F(TrashStoreTest, deniedAutomationMovesThroughTheRecycleFallback) {
    finder.setPermission(SimFinderScripting::Permission::denied);
    startLive();
    onDisk = {"/d/a"};
    std::vector<std::string> moved;
    store->moveToTrash({"/d/a"}, [&](std::vector<std::string> paths) { moved = std::move(paths); });
    platform.settle();
    EXPECT_EQ(recycled, (std::vector<std::vector<std::string>>{{"/d/a"}}));
    EXPECT_EQ(moved, (std::vector<std::string>{"/d/a"}));
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(beeps, 0);
    EXPECT_FALSE(store->isFull()); // denied shows empty
}

TEST_F(TrashStoreTest, finderNeedingTheUserIsActivatedAndAskedOnceMoreInteractively) {
    startLive();
    onDisk = {"/d/a"};
    finder.failOnce(Request::deleteItems, platform::appleevent::kNoUserInteraction);
    store->moveToTrash({"/d/a"});
    platform.settle();
    EXPECT_EQ(finder.requestCount(Request::activate), 1u);
    ASSERT_EQ(finder.deletions().size(), 2u);
    EXPECT_TRUE(finder.deletions().back().second);
}

TEST_F(TrashStoreTest, aCancelledMoveIsSilent) {
    startLive();
    onDisk = {"/d/a"};
    finder.setError(Request::deleteItems, platform::appleevent::kUserCanceled);
    store->moveToTrash({"/d/a"});
    platform.settle();
    EXPECT_EQ(beeps, 0);
}

TEST_F(TrashStoreTest, ejectFailuresShowOneWarningNamingTheFirst) {
    startLive();
    store->eject({"/media/one", "/media/two"});
    platform.settle();
    EXPECT_EQ(notices, (std::vector<TrashNotice>{{TrashNotice::Kind::ejectFailed, {"name of /media/one"}}}));
}

TEST_F(TrashStoreTest, emptyingAsksFirstShowsEmptyAtOnceAndIgnoresASecondRequest) {
    finder.setTrashItems({"file:///t/a"});
    startLive();
    ASSERT_TRUE(store->isFull());
    store->emptyTrash();
    EXPECT_TRUE(store->isEmptying());
    store->emptyTrash();
    platform.settle();
    EXPECT_EQ(finder.requestCount(Request::empty), 1u);
    EXPECT_FALSE(store->isFull());
    EXPECT_FALSE(store->isEmptying());
    EXPECT_EQ(beeps, 0);
}

TEST_F(TrashStoreTest, aDeclinedConfirmationEmptiesNothing) {
    finder.setTrashItems({"file:///t/a"});
    startLive();
    confirmAnswer = false;
    store->emptyTrash();
    platform.settle();
    EXPECT_EQ(finder.requestCount(Request::empty), 0u);
    EXPECT_FALSE(store->isEmptying());
    EXPECT_TRUE(store->isFull());
}

TEST_F(TrashStoreTest, emptyingWithoutPermissionOpensTheTrashWindowInstead) {
    finder.setPermission(SimFinderScripting::Permission::denied);
    startLive();
    store->emptyTrash();
    platform.settle();
    EXPECT_EQ(finder.requestCount(Request::empty), 0u);
    EXPECT_EQ(finder.requestCount(Request::openTrash), 1u);
    EXPECT_EQ(reveals, 1);
}

// ---- The client on its own

TEST_F(TrashStoreTest, invalidatedRequestsAnswerStaleValues) {
    auto client = std::make_shared<FinderTrashClient>(
        FinderTrashClient::Services{finder, platform.queues, platform.scheduler, platform.log, {}});
    std::optional<FinderAutomationStatus> status;
    std::optional<FinderTrashOutcome> count;
    bool listed = false;
    bool activated = false;
    client->checkPermission(false, [&](FinderAutomationStatus s) { status = s; });
    client->countItems([&](FinderTrashOutcome o) { count = o; });
    client->listItems([&](auto) { listed = true; });
    client->activateFinder([&] { activated = true; });
    client->openTrash();
    client->invalidate();
    platform.settle();
    EXPECT_EQ(status, FinderAutomationStatus::unavailable);
    EXPECT_EQ(count, FinderTrashOutcome::of(FinderTrashOutcome::Kind::cancelled));
    EXPECT_TRUE(listed); // stale before it ran: answered with nothing
    EXPECT_TRUE(activated);
    EXPECT_EQ(finder.requestCount(Request::activate), 0u);
    EXPECT_EQ(finder.requestCount(Request::openTrash), 0u);
}

TEST_F(TrashStoreTest, clientMapsFinderErrors) {
    auto client = std::make_shared<FinderTrashClient>(
        FinderTrashClient::Services{finder, platform.queues, platform.scheduler, platform.log, {}});
    finder.setFinderRunning(false);
    std::optional<FinderTrashOutcome> count;
    client->countItems([&](FinderTrashOutcome o) { count = o; });
    platform.settle();
    EXPECT_EQ(count, FinderTrashOutcome::of(FinderTrashOutcome::Kind::finderUnavailable));

    finder.setFinderRunning(true);
    finder.setError(Request::empty, platform::appleevent::kTimeout);
    std::optional<FinderTrashOutcome> emptied;
    client->emptyTrash(false, [&](FinderTrashOutcome o) { emptied = o; });
    platform.settle();
    EXPECT_EQ(emptied, FinderTrashOutcome::of(FinderTrashOutcome::Kind::timedOut));
}

TEST_F(TrashStoreTest, openingTheTrashFallsBackToTheFolderWhenFinderCannot) {
    int folderOpens = 0;
    auto client = std::make_shared<FinderTrashClient>(FinderTrashClient::Services{
        finder, platform.queues, platform.scheduler, platform.log, [&] { ++folderOpens; }});
    finder.setFinderRunning(false);
    client->openTrash();
    platform.settle();
    EXPECT_EQ(folderOpens, 1);
    finder.setFinderRunning(true);
    finder.setError(Request::openTrash, platform::appleevent::kTimeout);
    client->openTrash();
    platform.settle();
    EXPECT_EQ(folderOpens, 1); // a time-out counts as done
}

} // namespace
} // namespace wrenfold
