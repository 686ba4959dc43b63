#include "runtime/LaterWindowActions.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

// Only an action sent later for the same window supersedes one, also once that later action has ended (an
// activation ends long before a minimize's next try); the window is forgotten when none of its actions is
// out.
TEST(LaterWindowActions, OnlyALaterActionOnTheSameWindowSupersedesUntilNoneIsOut) {
    LaterWindowActions actions;
    const auto minimize = actions.send("cgw-1");
    const auto other = actions.send("cgw-2");
    EXPECT_FALSE(actions.supersedes("cgw-1", minimize));
    EXPECT_FALSE(actions.supersedes("cgw-2", other)) << "another window's action supersedes nothing";

    const auto activate = actions.send("cgw-1");
    EXPECT_TRUE(actions.supersedes("cgw-1", minimize));
    EXPECT_FALSE(actions.supersedes("cgw-1", activate));

    actions.finish("cgw-1"); // the activation
    EXPECT_TRUE(actions.supersedes("cgw-1", minimize)) << "the minimize is still out and was superseded";
    actions.finish("cgw-1"); // the minimize
    const auto next = actions.send("cgw-1");
    EXPECT_FALSE(actions.supersedes("cgw-1", next));
    actions.finish("cgw-2");
    EXPECT_FALSE(actions.supersedes("cgw-2", other)) << "forgotten once none of its actions is out";
}

} // namespace
} // namespace wrenfold
