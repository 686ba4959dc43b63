#include "platform/host/X11ToolkitOrder.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace wrenfold::platform;

namespace {

constexpr std::uint32_t kMark = 40;

xcb_client_message_event_t message(std::uint32_t type, std::uint32_t serial) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.type = type;
    event.data.data32[0] = serial;
    return event;
}

bool take(X11ToolkitOrder& order, xcb_client_message_event_t event) {
    return order.take(reinterpret_cast<const xcb_generic_event_t&>(event));
}

// What waits for the toolkit's events runs when its own mark comes back through them, what waited for an
// earlier mark with it; every other event is the toolkit's.
TEST(X11ToolkitOrderTest, WorkWaitsForItsMarkToComeBackThroughTheToolkitsEvents) {
    std::vector<std::uint32_t> sent;
    std::vector<std::string> ran;
    X11ToolkitOrder order(kMark, [&](std::uint32_t serial) { sent.push_back(serial); });
    order.afterToolkitEvents([&] { ran.push_back("first"); });
    order.afterToolkitEvents([&] { ran.push_back("second"); });
    order.afterToolkitEvents([&] { ran.push_back("third"); });
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(ran.empty()) << "nothing runs before its mark is back";

    EXPECT_FALSE(take(order, message(kMark + 1, sent[1]))) << "another client message";
    xcb_button_press_event_t press{};
    press.response_type = XCB_BUTTON_PRESS;
    EXPECT_FALSE(order.take(reinterpret_cast<const xcb_generic_event_t&>(press)));
    EXPECT_TRUE(ran.empty());

    EXPECT_TRUE(take(order, message(kMark, sent[1])));
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(take(order, message(kMark, sent[1]))) << "a mark again is still ours, and runs nothing";
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_TRUE(take(order, message(kMark, sent[2])));
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
}

} // namespace
