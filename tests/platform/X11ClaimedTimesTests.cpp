#include "platform/host/X11ClaimedTimes.h"
#include "platform/sim/CapturingSystemLog.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace wrenfold::platform;

namespace {

constexpr std::uint32_t kProtocols = 10;
constexpr std::uint32_t kTakeFocus = 11;
constexpr std::uint32_t kXdndSelection = 12;
constexpr std::uint32_t kClipboard = 13;
constexpr std::uint32_t kXdndFinished = 14;
// A file manager's wall clock in seconds, years past the server's milliseconds.
constexpr std::uint32_t kWallClock = 1797580413;

class X11ClaimedTimesTest : public ::testing::Test {
protected:
    std::uint32_t request(std::uint32_t selection, std::uint32_t time) {
        xcb_selection_request_event_t event{};
        event.response_type = XCB_SELECTION_REQUEST;
        event.selection = selection;
        event.time = time;
        times.mend(reinterpret_cast<xcb_generic_event_t&>(event));
        return event.time;
    }
    std::uint32_t keyPress(bool sent, std::uint32_t time) {
        xcb_key_press_event_t event{};
        event.response_type = static_cast<std::uint8_t>(XCB_KEY_PRESS | (sent ? 0x80 : 0));
        event.time = time;
        times.mend(reinterpret_cast<xcb_generic_event_t&>(event));
        return event.time;
    }
    std::uint32_t focusOffer(std::uint32_t time) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.type = kProtocols;
        event.data.data32[0] = kTakeFocus;
        event.data.data32[1] = time;
        times.mend(reinterpret_cast<xcb_generic_event_t&>(event));
        return event.data.data32[1];
    }
    void finished() {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.type = kXdndFinished;
        times.mend(reinterpret_cast<xcb_generic_event_t&>(event));
    }

    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
    std::uint32_t serverNow = 5000;
    int questions = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> told;
    CapturingSystemLog log;
    X11ClaimedTimes times{
        {.wmProtocols = kProtocols,
         .wmTakeFocus = kTakeFocus,
         .xdndSelection = kXdndSelection,
         .xdndFinished = kXdndFinished},
        [this] {
            ++questions;
            return serverNow;
        },
        [this](std::uint32_t first, std::uint32_t second) { told.emplace_back(first, second); },
        log};
};

// A time only its sender vouches for reaches the toolkit as it is up to the server's time now, and as the
// current time past it; the server's own times are never questioned.
TEST_F(X11ClaimedTimesTest, AClaimedTimePastTheServersReachesTheToolkitAsTheCurrentTime) {
    EXPECT_EQ(request(kClipboard, 4000), 4000u);
    EXPECT_EQ(request(kClipboard, 5000), 5000u);
    EXPECT_EQ(request(kClipboard, kWallClock), XCB_CURRENT_TIME);
    EXPECT_EQ(keyPress(true, kWallClock), XCB_CURRENT_TIME);
    EXPECT_EQ(focusOffer(kWallClock), XCB_CURRENT_TIME);
    const int asked = questions;
    EXPECT_EQ(keyPress(false, kWallClock), kWallClock) << "the server stamped it";
    EXPECT_EQ(request(kClipboard, 4500), 4500u);
    EXPECT_EQ(questions, asked) << "a time the server is known to have reached needs no question";
    EXPECT_EQ(told.size(), 0u);
    EXPECT_EQ(
        std::ranges::count_if(log.lines(), [](const std::string& line) { return line.contains("ahead"); }), 1)
        << "said once";
}

// A request for a drag's data keeps its time (the toolkit hands the data only to a request stamped as its
// own drag message was), and once the drag is over the toolkit's time is walked back to the server's.
TEST_F(X11ClaimedTimesTest, ADragRequestKeepsItsTimeAndTheToolkitIsWalkedBackAfterIt) {
    EXPECT_EQ(request(kXdndSelection, kWallClock), kWallClock);
    EXPECT_TRUE(told.empty());
    serverNow = 6000;
    times.walkBack();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], std::pair(kWallClock + 0x7FFFFFFFu, 6000u));
    times.walkBack();
    EXPECT_EQ(told.size(), 1u) << "nothing is left to walk back";
}

// The target's finish of the drop walks the toolkit's time back at once, so Copy chosen right after the drop
// takes the clipboard; a finish of a drag that took nothing ahead walks nothing back.
TEST_F(X11ClaimedTimesTest, ADropsFinishWalksTheToolkitBackAtOnce) {
    finished();
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(request(kXdndSelection, kWallClock), kWallClock);
    serverNow = 6000;
    finished();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], std::pair(kWallClock + 0x7FFFFFFFu, 6000u));
    times.walkBack();
    EXPECT_EQ(told.size(), 1u) << "the delayed walk back finds nothing left";
}

} // namespace
