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
        stacking_ = listed;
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
        for (const Pid pid : {1, 2, 3}) {
            EXPECT_EQ(ids(windows.ofProcess(pid)), walked.ofProcess(pid, true)) << "pid " << pid;
            EXPECT_EQ(ids(windows.listedOfProcess(pid)), walked.ofProcess(pid, false)) << "pid " << pid;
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
    EXPECT_EQ(ids(windows.ofProcess(1)), (std::vector<xcb_window_t>{2, 1}));
    EXPECT_EQ(windows.find(3), nullptr);
}

} // namespace
} // namespace wrenfold::platform::x11
