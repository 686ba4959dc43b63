#include "statusmenu/ScreenIdentity.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

platform::Screen screen(std::optional<std::string> uuid, std::string name) {
    return {std::move(uuid), std::move(name), platform::Rect(0, 0, 1440, 900),
            platform::Rect(0, 0, 1440, 875), 0};
}

TEST(ConnectedScreens, IdentifiedScreensInOrderWithUniqueTitles) {
    struct Case {
        std::vector<platform::Screen> screens;
        std::vector<ConnectedScreen> expected;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{screen("BUILTIN", "Built-in Retina Display")}, {{"BUILTIN", "Built-in Retina Display"}}},
        // Two of one model, and a screen whose UUID is not known yet (left out, and not numbered).
        {{screen("BUILTIN", "Built-in Retina Display"), screen("A", "Monitor"),
          screen(std::nullopt, "Monitor"), screen("B", "Monitor")},
         {{"BUILTIN", "Built-in Retina Display"}, {"A", "Monitor"}, {"B", "Monitor (2)"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(connectedScreens(c.screens), c.expected);
}

} // namespace
} // namespace wrenfold
