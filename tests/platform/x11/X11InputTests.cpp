#include "platform/host/QtScheduler.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/SimPointer.h"
#include "platform/x11/X11EventTaps.h"
#include "platform/x11/X11PointerState.h"
#include "support/XServerTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace wrenfold::platform {
namespace {

using testing::X11TestClient;

struct Seen {
    std::uint16_t keyCode;
    std::uint64_t flags;
    bool repeat;
    // Whether the main thread ran the work the tap handed it while the event waited.
    bool handedOff;
    bool operator==(const Seen&) const = default;
};

// A listening tap on the private server, recording what it sees; the client presses the keys.
class X11InputTest : public testing::XServerTest {
protected:
    void SetUp() override {
        XServerTest::SetUp();
        if (!server)
            return;
        taps = std::make_unique<X11EventTaps>(server->display(), scheduler, log);
        tap = taps->tapInput(
            [this](const InputEvent& event, TapHandOff& handOff) {
                bool ran = false;
                const bool done = handOff.runOnMain([&] { ran = true; }, 5.0);
                const std::lock_guard lock(mutex);
                seen.push_back({event.keyCode, event.flags, event.isAutorepeat, done && ran});
            },
            {});
        ASSERT_NE(tap, nullptr);
        client = std::make_unique<X11TestClient>(server->display());
    }
    std::vector<Seen> waitForEvents(std::size_t count) {
        EXPECT_TRUE(waitUntil([&] {
            const std::lock_guard lock(mutex);
            return seen.size() >= count;
        }));
        const std::lock_guard lock(mutex);
        return seen;
    }

    QtScheduler scheduler;
    CapturingSystemLog log;
    std::unique_ptr<X11EventTaps> taps;
    std::unique_ptr<InputTap> tap;
    std::unique_ptr<X11TestClient> client;
    std::mutex mutex;
    std::vector<Seen> seen;
};

TEST_F(X11InputTest, AnInputTapSeesTheSessionsKeyPressesAsVirtualKeysWithTheirModifiers) {
    client->send("keys ffe1 ffc8");         // Shift+F11
    client->send("keys ffe1");              // a modifier alone is no key
    client->send("keys ffe3 ffeb ffe9 66"); // Ctrl+Super+Alt+F: Command, Control, Option
    client->send("keys 5b");                // [ on a US keyboard
    EXPECT_EQ(waitForEvents(3), (std::vector<Seen>{{103, 0x20000, false, true},
                                                   {3, 0x40000 | 0x80000 | 0x100000, false, true},
                                                   {33, 0, false, true}}));
}

TEST_F(X11InputTest, ASecondPressOfAKeyStillDownIsARepeat) {
    client->send("keys ffc8 ffc8");
    EXPECT_EQ(waitForEvents(2), (std::vector<Seen>{{103, 0, false, true}, {103, 0, true, true}}));
}

TEST_F(X11InputTest, PointerStateCountsTheSessionsLeftClicks) {
    SimPointer pointer({320, 240});
    auto state = X11PointerState::open(server->display(), pointer);
    ASSERT_TRUE(state) << state.error();
    client->send("click 200 150 2");
    EXPECT_TRUE(waitUntil([&] { return (*state)->leftMouseDownCount() == 2; }));
    client->send("click 210 150 1");
    EXPECT_TRUE(waitUntil([&] { return (*state)->leftMouseDownCount() == 3; }));
    EXPECT_EQ((*state)->location(), pointer.location());
    EXPECT_EQ((*state)->doubleClickInterval(), 0.5);
}

} // namespace
} // namespace wrenfold::platform
