#include "folders/FolderPopupPresence.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using Style = FolderChipOpenStyle;

TEST(FolderPopupPresence, OpenStylePrefersTheOpenPopUpAndClearingIsKeyedBySession) {
    FolderPopupPresence presence;
    int changes = 0;
    QObject::connect(&presence, &FolderPopupPresence::changed, [&] { ++changes; });
    presence.setState(FolderPopupPresence::State{"/A", Style::pileArrow, 2});
    presence.setLanding(FolderPopupPresence::State{"/B", Style::landing, 1});
    EXPECT_EQ(presence.openStyle("/A"), Style::pileArrow);
    EXPECT_EQ(presence.openStyle("/B"), Style::landing);
    EXPECT_EQ(presence.openStyle("/A/"), std::nullopt); // compared exactly
    EXPECT_TRUE(presence.isOpen("/A"));
    EXPECT_FALSE(presence.isOpen("/B"));

    presence.setState(FolderPopupPresence::State{"/B", Style::opening, 3});
    EXPECT_EQ(presence.openStyle("/B"), Style::opening);

    presence.clearState(2); // an older session
    presence.clearLanding(3);
    EXPECT_TRUE(presence.state());
    EXPECT_TRUE(presence.landing());
    presence.clearState(3);
    presence.clearLanding(1);
    EXPECT_FALSE(presence.state() || presence.landing());
    EXPECT_EQ(changes, 5);
}

} // namespace
} // namespace wrenfold
