#include "model/MinimizeSettleGate.h"

#include <gtest/gtest.h>

using namespace wrenfold;
using namespace wrenfold::MinimizeSettleGate;

namespace {

TEST(MinimizeSettleGate, HoldsAnActivationUntilTheProgramsOwnMinimizeSettled) {
    struct Case {
        const char* name;
        ActionKind kind;
        std::optional<double> minimizedAt;
        bool isMinimized;
        double now;
        Verdict expected;
    };
    const Case cases[] = {
        {"0.3 s after our minimize", ActionKind::activateWindow, 100.0, false, 100.3, Verdict::hold(101.0)},
        {"the snapshot shows it minimized", ActionKind::activateWindow, 100.0, true, 100.3,
         Verdict::dispatchNow()},
        {"1 s after", ActionKind::activateWindow, 100.0, false, 101.0, Verdict::dispatchNow()},
        {"minimize time in the future", ActionKind::activateWindow, 100.5, false, 100.3,
         Verdict::dispatchNow()},
        {"no minimize of ours", ActionKind::activateWindow, std::nullopt, false, 100.3,
         Verdict::dispatchNow()},
        {"another kind", ActionKind::closeWindow, 100.0, false, 100.3, Verdict::dispatchNow()},
        {"a minimize", ActionKind::minimizeWindow, 100.0, false, 100.3, Verdict::dispatchNow()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decide(c.kind, c.minimizedAt, c.isMinimized, c.now), c.expected) << c.name;
}

TEST(MinimizeSettleGate, OnlyMinimizesOfRealWindowsAreRemembered) {
    EXPECT_TRUE(recordsMinimize({ActionKind::minimizeWindow, WindowID("cgw-4")}));
    EXPECT_FALSE(recordsMinimize({ActionKind::minimizeWindow, WindowID("app-com.example.mail")}));
    EXPECT_FALSE(recordsMinimize({ActionKind::minimizeWindow, WindowID("app-unbundled-412")}));
    EXPECT_FALSE(recordsMinimize({ActionKind::minimizeWindow, std::nullopt}));
    EXPECT_FALSE(recordsMinimize({ActionKind::hideApp, WindowID("cgw-4")}));
}

} // namespace
