#include "statusmenu/WelcomeGuideView.h"

#include <gtest/gtest.h>

#include <QPushButton>

namespace wrenfold {
namespace {

TEST(WelcomeGuideView, ApplyIsOffWithoutAChoiceAndTheWayBackDimsWhileTheVuzeStays) {
    std::vector<WelcomeGuideSelection> applied;
    int dismissed = 0;
    WelcomeGuideView view([&](WelcomeGuideSelection s) { applied.push_back(s); }, [&] { ++dismissed; });
    EXPECT_EQ(view.selection(), WelcomeGuideSelection{});
    EXPECT_EQ(view.backParagraphOpacity(), 1.0);

    view.setSelection({false, true, false});
    EXPECT_DOUBLE_EQ(view.backParagraphOpacity(), 0.4);
    view.applyButton().click();
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0], (WelcomeGuideSelection{false, true, false}));

    view.setSelection({false, false, false});
    EXPECT_FALSE(view.applyButton().isEnabled());
    view.applyButton().click();
    EXPECT_EQ(applied.size(), 1u);
    view.dismissButton().click();
    EXPECT_EQ(dismissed, 1);
}

TEST(WelcomeGuideView, WindowHeightIsTheGuideCappedByTheScreenButAtLeast200) {
    EXPECT_EQ(welcomeWindowContentHeight(900, 700), 620);
    EXPECT_EQ(welcomeWindowContentHeight(150, 700), 200);
    EXPECT_EQ(welcomeWindowContentHeight(900, 600), 520);
    EXPECT_EQ(welcomeWindowContentHeight(1000, std::nullopt), 820);
    EXPECT_EQ(welcomeWindowContentHeight(400, std::nullopt), 400);
}

} // namespace
} // namespace wrenfold
