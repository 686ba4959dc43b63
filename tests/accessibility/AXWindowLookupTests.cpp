#include "AccessibilityTestDesktop.h"

#include <cmath>
#include <limits>

using namespace wrenfold;
using namespace wrenfold::platform;
using wrenfold::testing::AccessibilityTest;

namespace {

struct AXWindowLookup : AccessibilityTest {
    Pid mail = launch("com.example.mail");
    WindowNumber back = open(mail, "Drafts", Rect(40, 40, 600, 400));
    WindowNumber front = open(mail, "Inbox", Rect(100, 100, 800, 600));
};

TEST_F(AXWindowLookup, RefusesWithoutSendingForBadInput) {
    for (const double budget : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_EQ(reader.windowHandle(mail, front, budget), std::nullopt) << budget;
    }
    EXPECT_EQ(reader.windowHandle(mail, 0, 0.1), std::nullopt);
    desktop.setTrusted(false);
    EXPECT_EQ(reader.windowHandle(mail, front, 0.1), std::nullopt);
    EXPECT_EQ(desktop.messageCount(mail), 0u);
}

TEST_F(AXWindowLookup, FocusedWindowAnswersAfterTwoCalls) {
    const auto handle = reader.windowHandle(mail, front, 0.1);
    ASSERT_TRUE(handle.has_value());
    EXPECT_EQ(handle->element, desktop.windowElement(front));
    EXPECT_EQ(handle->pid, mail);
    EXPECT_EQ(handle->title, std::nullopt);
    EXPECT_EQ(desktop.callCount(mail), 2u)
        << "the focused window, main window and list at once, then its number";
}

TEST_F(AXWindowLookup, WindowListByPrivateNumberSkipsTheAttributes) {
    const auto handle = reader.windowHandle(mail, back, 0.1);
    ASSERT_TRUE(handle.has_value());
    EXPECT_EQ(handle->element, desktop.windowElement(back));
    EXPECT_EQ(reads(mail, "AXWindowID"), 0u);
    for (const auto& message : desktop.axMessages()) {
        EXPECT_GT(message.timeout, 0.f) << "every message is bounded by the time left";
        EXPECT_LE(message.timeout, 0.1f);
    }
}

TEST_F(AXWindowLookup, WindowListByFallbackAttributeWhenThePrivateFunctionIsAbsent) {
    desktop.setWindowNumberFunctionAvailable(false);
    answerRead("AXWindowNumber", AXValue(std::to_string(back)), desktop.windowElement(back));
    const auto handle = reader.windowHandle(mail, back, 0.1);
    ASSERT_TRUE(handle.has_value());
    EXPECT_EQ(handle->element, desktop.windowElement(back));
}

TEST_F(AXWindowLookup, GivesUpWhenTheBudgetRunsOut) {
    desktop.setLatency(mail, 0.04);
    const double before = platform.clock.uptime();
    EXPECT_EQ(reader.windowHandle(mail, back, 0.1), std::nullopt);
    EXPECT_LE(platform.clock.uptime() - before, 0.1 + 1e-6) << "never more than the budget";
    EXPECT_TRUE(reader.windowHandle(mail, back, 1.0).has_value()) << "the same search with time to spare";
}

TEST_F(AXWindowLookup, MatchRefindsByTitleAndFrame) {
    const auto handle = reader.matchWindowHandle({mail, "drafts", Rect(42, 40, 600, 400)}, 1, 0, 0.5);
    ASSERT_TRUE(handle.has_value());
    EXPECT_EQ(handle->element, desktop.windowElement(back));
    EXPECT_EQ(handle->title, "Drafts") << "the matched window's own title";
    EXPECT_EQ(handle->bounds, Rect(40, 40, 600, 400));

    open(mail, "Drafts", Rect(40, 40, 600, 400));
    EXPECT_EQ(reader.matchWindowHandle({mail, "Drafts", Rect(40, 40, 600, 400)}, 1, 0, 0.5), std::nullopt)
        << "two identical windows tie";
}

TEST_F(AXWindowLookup, MatchSleepsBetweenAttemptsOnly) {
    const double before = platform.clock.uptime();
    EXPECT_EQ(reader.matchWindowHandle({mail, "Outbox", std::nullopt}, 3, 150000, 0.5), std::nullopt);
    EXPECT_NEAR(platform.clock.uptime() - before, 0.3, 1e-9) << "three attempts, two pauses";
    EXPECT_EQ(reads(mail, "AXWindows"), 3u);

    desktop.setTrusted(false);
    EXPECT_EQ(reader.matchWindowHandle({mail, "Inbox", std::nullopt}, 3, 150000, 0.5), std::nullopt);
}

} // namespace
