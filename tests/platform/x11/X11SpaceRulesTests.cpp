#include "platform/x11/X11SpaceRules.h"

#include <gtest/gtest.h>

namespace wrenfold::platform::x11 {
namespace {

const Rect kLeft(0, 0, 1280, 800);
const Rect kRight(1280, 0, 1920, 1080);

WindowFacts window(std::uint32_t id, std::optional<std::uint32_t> desktop,
                   Rect frame = Rect(100, 100, 400, 300), bool fullScreen = false) {
    WindowFacts facts;
    facts.id = id;
    facts.desktop = desktop;
    facts.frame = frame;
    facts.fullScreen = fullScreen;
    facts.viewable = true;
    return facts;
}

SpaceID own(std::uint32_t id) {
    return fullScreenSpaceID(id);
}

TEST(X11SpaceRules, AWindowIsOnItsDesktopsSpaceOnEveryOneOrOnItsOwn) {
    auto iconified = window(7, 1, kLeft, true);
    iconified.hidden = true;
    const struct {
        const char* what;
        WindowFacts facts;
        std::vector<SpaceID> spaces;
    } cases[] = {
        {"on the first desktop", window(5, 0), {1}},
        {"on the third", window(5, 2), {3}},
        {"on every desktop", window(5, kAllDesktops), {1, 2, 3}},
        {"on no desktop, which shows it on each", window(5, std::nullopt), {1, 2, 3}},
        {"in full screen", window(6, 1, kLeft, true), {own(6)}},
        {"in full screen but iconified", iconified, {2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spacesOfWindow(c.facts, 3), c.spaces) << c.what;
    EXPECT_NE(own(1), desktopSpaceID(1));
    EXPECT_GT(own(0), desktopSpaceID(0xFFFFFFFE)) << "never a desktop's number";
}

TEST(X11SpaceRules, FullScreenSpacesFollowTheirDesktopOnTheirDisplayAndAreCurrentWhenInFront) {
    // Front to back: a window on the right display, the full-screen window of desktop 0 on the left, another
    // on desktop 1 on the right, and one behind on the left.
    const std::vector<WindowFacts> windows = {
        window(40, 0, Rect(1400, 50, 500, 400)),
        window(30, 0, kLeft, true),
        window(20, 1, kRight, true),
        window(10, 0),
    };
    const auto spaces = displaySpaces({kLeft, kRight}, windows, 2, 0);
    ASSERT_TRUE(spaces);
    using Space = DisplaySpaces::Space;
    EXPECT_EQ((*spaces)[0],
              (DisplaySpaces{{Space{1, false}, Space{own(30), true}, Space{2, false}}, own(30)}));
    EXPECT_EQ((*spaces)[1], (DisplaySpaces{{Space{1, false}, Space{2, false}, Space{own(20), true}}, 1}))
        << "the right display's front window is not in full screen; desktop 1's full-screen window is away";

    const auto onSecond = displaySpaces({kLeft, kRight}, windows, 2, 1);
    EXPECT_EQ((*onSecond)[0].current, 2u);
    EXPECT_EQ((*onSecond)[1].current, own(20));
}

TEST(X11SpaceRules, AFullScreenWindowOnEveryDesktopComesLastAndNothingIsKnownWithoutDesktops) {
    const std::vector<WindowFacts> windows = {window(9, kAllDesktops, kLeft, true)};
    const auto spaces = displaySpaces({kLeft}, windows, 2, 1);
    ASSERT_TRUE(spaces);
    using Space = DisplaySpaces::Space;
    EXPECT_EQ((*spaces)[0], (DisplaySpaces{{Space{1, false}, Space{2, false}, Space{own(9), true}}, own(9)}));

    EXPECT_FALSE(displaySpaces({kLeft}, windows, std::nullopt, 0));
    EXPECT_FALSE(displaySpaces({kLeft}, windows, 0, 0));
    EXPECT_FALSE(displaySpaces({kLeft}, windows, 2, std::nullopt));
    EXPECT_FALSE(displaySpaces({}, windows, 2, 0));
}

} // namespace
} // namespace wrenfold::platform::x11
