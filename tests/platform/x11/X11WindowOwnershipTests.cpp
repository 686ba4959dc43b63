#include "X11DesktopTestBase.h"
#include "support/X11PropertyWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wrenfold::platform {
namespace {

class X11WindowOwnershipTest : public X11DesktopTestBase {
protected:
    std::optional<WindowListEntry> entryOf(Pid pid, std::uint32_t window) {
        const auto listed = desktop->windowServer().copyWindowListOfProcess(pid);
        if (!listed)
            return std::nullopt;
        for (const auto& entry : *listed)
            if (entry.number == window)
                return entry;
        return std::nullopt;
    }
    bool runs(Pid pid) {
        const auto running = desktop->workspace().runningApplications();
        return std::ranges::any_of(running, [pid](const auto& app) { return app.pid == pid; });
    }
};

TEST_F(X11WindowOwnershipTest, AWindowsOpacityIsItsAlpha) {
    const auto window = client->open("SeeThrough", "Half transparent");
    ASSERT_NE(window, 0u);
    const auto pid = static_cast<Pid>(client->pid());
    ASSERT_TRUE(waitUntil([&] { return entryOf(pid, window).has_value(); }));
    EXPECT_EQ(entryOf(pid, window)->alpha, 1.0);
    testing::X11PropertyWriter writer(server->display());
    writer.setCardinals(window, "_NET_WM_WINDOW_OPACITY", {0x7fffffff});
    ASSERT_TRUE(waitUntil([&] {
        const auto entry = entryOf(pid, window);
        return entry && std::abs(entry->alpha - 0.5) < 0.01;
    }));
    // Of another type, it says nothing: opaque.
    writer.setCardinals(window, "_NET_WM_WINDOW_OPACITY", {0}, XCB_ATOM_INTEGER);
    ASSERT_TRUE(waitUntil([&] { return entryOf(pid, window) && entryOf(pid, window)->alpha == 1.0; }));
}

} // namespace
} // namespace wrenfold::platform
