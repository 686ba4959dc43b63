#include "platform/x11/X11ClientWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace wrenfold::platform::x11 {
namespace {

WindowFacts window(xcb_window_t id, std::optional<Pid> pid) {
    WindowFacts facts;
    facts.id = id;
    facts.pid = pid;
    return facts;
}

std::vector<xcb_window_t> ids(const std::vector<const WindowFacts*>& windows) {
    std::vector<xcb_window_t> list;
    for (const auto* facts : windows)
        list.push_back(facts->id);
    return list;
}

constexpr Pid kPids[] = {1, 2, 3};

// The windows kept plainly, and each answer found by a walk of every window: what the index must agree with
// after every change.
class Walked {
public:
    ClientWindows::Relisting relist(const std::vector<xcb_window_t>& listed) {
        ClientWindows::Relisting relisting;
        for (const auto window : listed) {
            if (!clients_.contains(window))
                relisting.added.push_back(window);
        }
        for (const auto& [window, facts] : clients_) {
            if (std::ranges::find(listed, window) == listed.end())
                relisting.gone.push_back(window);
        }
        relisting.reordered = stacking_ != listed;
        std::map<Pid, std::vector<xcb_window_t>> before;
        for (const Pid pid : kPids)
            before[pid] = ofProcess(pid, true);
        stacking_ = listed;
        for (const Pid pid : kPids) {
            if (ofProcess(pid, true) != before[pid])
                relisting.reorderedApplications.push_back(pid);
        }
        return relisting;
    }
    void put(const WindowFacts& facts) { clients_[facts.id] = facts; }
    void erase(xcb_window_t window) {
        if (clients_.erase(window) > 0)
            std::erase(stacking_, window);
    }
    std::vector<xcb_window_t> ofProcess(Pid pid, bool unlistedToo) const {
        std::vector<xcb_window_t> windows;
        for (const auto window : stacking_) {
            if (const auto it = clients_.find(window); it != clients_.end() && it->second.pid == pid)
                windows.push_back(window);
        }
        for (const auto& [window, facts] : clients_) {
            if (unlistedToo && facts.pid == pid && std::ranges::find(windows, window) == windows.end())
                windows.push_back(window);
        }
        return windows;
    }
    std::vector<xcb_window_t> ordered() const {
        std::vector<xcb_window_t> windows;
        std::ranges::copy_if(stacking_, std::back_inserter(windows),
                             [this](xcb_window_t window) { return clients_.contains(window); });
        return windows;
    }

private:
    std::map<xcb_window_t, WindowFacts> clients_;
    std::vector<xcb_window_t> stacking_;
};

class ClientWindowsTest : public ::testing::Test {
protected:
    void relist(const std::vector<xcb_window_t>& listed) {
        const auto indexed = windows.relist(listed);
        const auto expected = walked.relist(listed);
        EXPECT_EQ(indexed.added, expected.added);
        EXPECT_EQ(indexed.gone, expected.gone);
        EXPECT_EQ(indexed.reordered, expected.reordered);
        EXPECT_EQ(indexed.reorderedApplications, expected.reorderedApplications);
        check();
    }
    void put(const WindowFacts& facts) {
        windows.put(facts);
        walked.put(facts);
        check();
    }
    void erase(xcb_window_t window) {
        windows.erase(window);
        walked.erase(window);
        check();
    }
    void check() const {
        EXPECT_EQ(ids(windows.ordered()), walked.ordered());
        for (const Pid pid : kPids) {
            EXPECT_EQ(ids(windows.ofApplication(pid)), walked.ofProcess(pid, true)) << "pid " << pid;
            EXPECT_EQ(ids(windows.listedOfApplication(pid)), walked.ofProcess(pid, false)) << "pid " << pid;
        }
    }

    ClientWindows windows;
    Walked walked;
};

TEST_F(ClientWindowsTest, AProcessesWindowsAreTheWalksThroughOpensClosesRestacksAndOwnerChanges) {
    SCOPED_TRACE("listed before any is followed, one never read");
    relist({10, 11, 12, 13, 14});
    put(window(11, 1));
    put(window(13, 1));
    put(window(10, 2));
    put(window(14, std::nullopt));
    SCOPED_TRACE("followed before the list names them: last, by id");
    put(window(20, 1));
    put(window(5, 1));
    SCOPED_TRACE("restacked, one of them listed now and one gone from the list but still followed");
    relist({13, 20, 12, 10, 11, 14});
    erase(5);
    SCOPED_TRACE("closed: the others keep their order");
    erase(13);
    SCOPED_TRACE("the one never read is read at last: it takes its place in the list");
    put(window(12, 1));
    SCOPED_TRACE("its owner changes, and back");
    put(window(20, 2));
    put(window(12, std::nullopt));
    put(window(12, 3));
    SCOPED_TRACE("followed again after it left (a type change): last until the list names it again");
    erase(11);
    put(window(11, 1));
    relist({11, 20, 12, 10, 14});
    SCOPED_TRACE("the same list again, and closing what is not followed");
    relist({11, 20, 12, 10, 14});
    SCOPED_TRACE("one application's windows swapped; then one raised past another's, whose own order stays");
    relist({10, 11, 20, 12, 14});
    relist({11, 10, 20, 12, 14});
    erase(99);
    SCOPED_TRACE("every window closed");
    relist({});
    for (const auto window : {10, 11, 12, 14, 20})
        erase(static_cast<xcb_window_t>(window));
}

TEST_F(ClientWindowsTest, ATitleAndNewFactsKeepTheWindowsPlace) {
    relist({2, 1});
    put(window(1, 1));
    put(window(2, 1));
    windows.setTitle(1, "Renamed");
    auto moved = window(2, 1);
    moved.frame = Rect(10, 20, 300, 200);
    put(moved);
    EXPECT_EQ(windows.find(1)->title, "Renamed");
    EXPECT_EQ(windows.find(2)->frame, moved.frame);
    EXPECT_EQ(ids(windows.ofApplication(1)), (std::vector<xcb_window_t>{2, 1}));
    EXPECT_EQ(windows.find(3), nullptr);
}

WindowFacts dialog(xcb_window_t id, std::optional<Pid> pid, xcb_window_t owner) {
    auto facts = window(id, pid);
    facts.transient = owner != XCB_NONE;
    facts.transientFor = owner;
    return facts;
}

// Which application each window counts in, WM_TRANSIENT_FOR followed to the top of its chain; a hostile
// chain leaves the window with its own process.
TEST(ClientWindowsOwnership, ATransientWindowCountsInItsOwnersApplicationUnlessItsChainIsBroken) {
    auto dock = window(7, 1);
    dock.types = {WindowType::dock};
    struct Case {
        const char* name;
        std::vector<WindowFacts> windows;
        // The window asked about, and the application it counts in.
        xcb_window_t asked;
        std::optional<Pid> application;
    };
    const std::vector<Case> cases = {
        {"another process's dialog", {window(1, 1), dialog(2, 2, 1)}, 2, 1},
        {"a dialog of its own process", {window(1, 1), dialog(2, 1, 1)}, 2, 1},
        {"a dialog of a dialog of a dialog", {window(1, 1), dialog(2, 2, 1), dialog(3, 3, 2)}, 3, 1},
        {"a window not followed (the root, one gone)", {window(1, 1), dialog(2, 2, 99)}, 2, 2},
        {"itself", {dialog(2, 2, 2)}, 2, 2},
        {"a window of no known process", {window(1, std::nullopt), dialog(2, 2, 1)}, 2, 2},
        {"a dock", {dock, dialog(2, 2, 7)}, 2, 2},
        {"a chain broken above its owner", {dialog(1, 1, 99), dialog(2, 2, 1), dialog(3, 3, 2)}, 3, 1},
        {"a cycle", {dialog(1, 1, 2), dialog(2, 2, 1)}, 1, 1},
        {"the other end of the cycle", {dialog(1, 1, 2), dialog(2, 2, 1)}, 2, 2},
        {"a chain into a cycle", {dialog(1, 1, 2), dialog(2, 2, 1), dialog(3, 3, 1)}, 3, 3},
        {"no pid of its own", {window(1, 1), dialog(2, std::nullopt, 1)}, 2, 1},
    };
    for (const auto& c : cases) {
        ClientWindows windows;
        for (const auto& facts : c.windows)
            windows.put(facts);
        EXPECT_EQ(windows.applicationOf(c.asked), c.application) << c.name;
        if (c.application) {
            const auto of = ids(windows.ofApplication(*c.application));
            EXPECT_NE(std::ranges::find(of, c.asked), of.end()) << c.name;
        }
    }
    // A chain longer than any real one: the last window stays with its own process.
    ClientWindows windows;
    windows.put(window(1, 1));
    for (xcb_window_t id = 2; id <= 40; ++id)
        windows.put(dialog(id, static_cast<Pid>(id), id - 1));
    EXPECT_EQ(windows.applicationOf(3), 1);
    EXPECT_EQ(windows.applicationOf(40), 40);
}

// A dialog moves with its owner: listed before it, changing type, and gone; each move is told once, with the
// application it left, and the dialog keeps its place in the list.
TEST(ClientWindowsOwnership, ADialogMovesAsItsOwnerComesChangesAndGoes) {
    using Moved = ClientWindows::Moved;
    ClientWindows windows;
    windows.relist({20, 10});
    EXPECT_TRUE(windows.put(dialog(20, 2, 10)).empty());
    EXPECT_EQ(windows.applicationOf(20), 2);
    EXPECT_EQ(windows.put(window(10, 1)), (std::vector<Moved>{{20, 2}}));
    EXPECT_EQ(ids(windows.listedOfApplication(1)), (std::vector<xcb_window_t>{20, 10}));
    EXPECT_TRUE(windows.ofApplication(2).empty());
    // New facts that change no ownership move nothing.
    auto moved = window(10, 1);
    moved.frame = Rect(5, 5, 300, 200);
    EXPECT_TRUE(windows.put(moved).empty());
    // The owner becomes a dock, and a normal window again.
    auto dock = moved;
    dock.types = {WindowType::dock};
    EXPECT_EQ(windows.put(dock), (std::vector<Moved>{{20, 1}}));
    EXPECT_EQ(windows.applicationOf(20), 2);
    EXPECT_EQ(windows.put(moved), (std::vector<Moved>{{20, 2}}));
    // The dialog lets its owner go itself: only its own answer changes.
    EXPECT_TRUE(windows.put(window(20, 2)).empty());
    EXPECT_EQ(windows.applicationOf(20), 2);
    EXPECT_EQ(windows.put(dialog(20, 2, 10)), std::vector<Moved>{});
    EXPECT_EQ(windows.applicationOf(20), 1);
    // The owner goes: the dialog is its own process's again, still listed.
    const auto [erased, after] = windows.erase(10);
    ASSERT_TRUE(erased);
    EXPECT_EQ(after, (std::vector<Moved>{{20, 1}}));
    EXPECT_EQ(ids(windows.listedOfApplication(2)), (std::vector<xcb_window_t>{20}));
    EXPECT_EQ(ids(windows.ordered()), (std::vector<xcb_window_t>{20}));
}

} // namespace
} // namespace wrenfold::platform::x11
