#include "runtime/RuntimeTestDesktop.h"
#include "runtime/TitleSettling.h"

#include <gtest/gtest.h>

namespace wrenfold::testing {
namespace {

struct TitleSettleTests : RuntimeTest {
    // A window titled `title` beside an application-level chip titled the same.
    void show(const std::string& title, bool withWindow = true) {
        auto fallback = fakeRecord(0, WindowStatus::inactive, 41, title);
        fallback.id = WindowID::fallback("com.example.viewer");
        fallback.windowNumber.reset();
        fallback.groupID = fallback.id.rawValue;
        if (withWindow)
            runtime->applySnapshot(inventory({fakeRecord(1, WindowStatus::active, 40, title), fallback}));
        else
            runtime->applySnapshot(inventory({fallback}));
    }
    std::map<std::string, std::string> held(const std::string& title) const { return {{"cgw-1", title}}; }
};

TEST_F(TitleSettleTests, AFlippingTitleHoldsTheLabelUntilTheTitleIsQuiet) {
    started();
    for (const auto* title : {"Inbox", "Inbox (1)", "Inbox (2)", "Inbox (3)"}) {
        show(title);
        EXPECT_TRUE(runtime->heldLabelTitlesByChipID().empty()) << title;
        platform.scheduler.advance(1.0);
    }
    show("Inbox (4)");
    EXPECT_EQ(runtime->heldLabelTitlesByChipID(), held("Inbox (3)"));
    EXPECT_TRUE(runtime->titleSettling().hasTimer());

    platform.scheduler.advance(2.0);
    EXPECT_EQ(runtime->heldLabelTitlesByChipID(), held("Inbox (3)"));
    platform.scheduler.advance(0.06);
    EXPECT_TRUE(runtime->heldLabelTitlesByChipID().empty());
    EXPECT_FALSE(runtime->titleSettling().hasTimer());
}

TEST_F(TitleSettleTests, AHeldLabelGoesWithItsWindow) {
    started();
    for (const auto* title : {"a", "b", "c", "d", "e"})
        show(title);
    ASSERT_EQ(runtime->heldLabelTitlesByChipID(), held("d"));
    show("e", false);
    EXPECT_TRUE(runtime->heldLabelTitlesByChipID().empty());
    EXPECT_FALSE(runtime->titleSettling().hasTimer());
}

TEST_F(TitleSettleTests, SwitchedOffNothingIsHeld) {
    platform.environment.set("VUZE_TITLE_SETTLE", "0");
    started();
    for (const auto* title : {"a", "b", "c", "d", "e"})
        show(title);
    EXPECT_TRUE(runtime->heldLabelTitlesByChipID().empty());
    EXPECT_FALSE(runtime->titleSettling().hasTimer());
}

} // namespace
} // namespace wrenfold::testing
