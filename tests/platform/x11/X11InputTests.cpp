#include "platform/host/QtScheduler.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/SimPointer.h"
#include "platform/x11/X11EventTaps.h"
#include "platform/x11/X11PointerState.h"
#include "support/XServerTest.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace wrenfold::platform {
namespace {

using testing::X11TestClient;

class X11InputTest : public testing::XServerTest {};

struct Seen {
    std::uint16_t keyCode;
    std::uint64_t flags;
    bool repeat;
    bool operator==(const Seen&) const = default;
};

TEST_F(X11InputTest, AnInputTapSeesTheSessionsKeyPressesAsVirtualKeysWithTheirModifiers) {
    QtScheduler scheduler;
    CapturingSystemLog log;
    X11EventTaps taps(server->display(), scheduler, log);
    std::mutex mutex;
    std::vector<Seen> seen;
    std::vector<bool> handedOff;
    auto tap = taps.tapInput(
        [&](const InputEvent& event, TapHandOff& handOff) {
            // The main thread runs the work while the event waits.
            bool ran = false;
            const bool done = handOff.runOnMain([&] { ran = true; }, 5.0);
            const std::lock_guard lock(mutex);
            seen.push_back({event.keyCode, event.flags, event.isAutorepeat});
            handedOff.push_back(done && ran);
        },
        {});
    ASSERT_NE(tap, nullptr);
    const auto count = [&] {
        const std::lock_guard lock(mutex);
        return seen.size();
    };

    X11TestClient client(server->display());
    client.send("keys ffe1 ffc8");         // Shift+F11
    client.send("keys ffe1");              // a modifier alone is no key
    client.send("keys ffe3 ffeb ffe9 66"); // Ctrl+Super+Alt+F: Command, Control, Option
    client.send("keys 5b");                // [ on a US keyboard
    ASSERT_TRUE(waitUntil([&] { return count() == 3; })) << count();
    const std::lock_guard lock(mutex);
    EXPECT_EQ(seen, (std::vector<Seen>{
                        {103, 0x20000, false}, {3, 0x40000 | 0x80000 | 0x100000, false}, {33, 0, false}}));
    EXPECT_EQ(handedOff, (std::vector<bool>{true, true, true}));
}

TEST_F(X11InputTest, ASecondPressOfAKeyStillDownIsARepeat) {
    QtScheduler scheduler;
    CapturingSystemLog log;
    X11EventTaps taps(server->display(), scheduler, log);
    std::mutex mutex;
    std::vector<Seen> seen;
    auto tap = taps.tapInput(
        [&](const InputEvent& event, TapHandOff&) {
            const std::lock_guard lock(mutex);
            seen.push_back({event.keyCode, event.flags, event.isAutorepeat});
        },
        {});
    ASSERT_NE(tap, nullptr);
    const auto count = [&] {
        const std::lock_guard lock(mutex);
        return seen.size();
    };
    X11TestClient client(server->display());
    client.send("keys ffc8 ffc8");
    ASSERT_TRUE(waitUntil([&] { return count() == 2; })) << count();
    const std::lock_guard lock(mutex);
    EXPECT_EQ(seen, (std::vector<Seen>{{103, 0, false}, {103, 0, true}}));
}

TEST_F(X11InputTest, PointerStateCountsTheSessionsLeftClicks) {
    SimPointer pointer({320, 240});
    auto state = X11PointerState::open(server->display(), pointer);
    ASSERT_TRUE(state) << state.error();
    X11TestClient client(server->display());
    client.send("click 200 150 2");
    EXPECT_TRUE(waitUntil([&] { return (*state)->leftMouseDownCount() == 2; }));
    client.send("click 210 150 1");
    EXPECT_TRUE(waitUntil([&] { return (*state)->leftMouseDownCount() == 3; }));
    EXPECT_EQ((*state)->location(), pointer.location());
    EXPECT_EQ((*state)->doubleClickInterval(), 0.5);
}

} // namespace
} // namespace wrenfold::platform
