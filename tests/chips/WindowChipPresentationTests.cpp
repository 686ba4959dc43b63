#include "chips/ChipIntents.h"
#include "chips/ChipLabelMetrics.h"
#include "chips/WindowChipPresentation.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

StripItem item(std::string bundleID, bool showsTitle, bool fallback = false) {
    StripItem i;
    i.id = "cgw-1";
    i.actionWindowID = "cgw-1";
    i.bundleIdentifier = std::move(bundleID);
    i.showsTitle = showsTitle;
    i.isAppLevelFallback = fallback;
    i.isOnDesktop = true;
    i.memberWindowIDs = {"cgw-1", "cgw-2", "cgw-3"};
    return i;
}

WindowChipPresentation present(const StripItem& i, double measured, double scale = 1, bool iconOnly = false,
                               bool messaging = false, const OptimisticStates& states = {}) {
    return WindowChipPresentation::make({.item = i,
                                         .labelTitle = "Title",
                                         .scale = scale,
                                         .iconOnly = iconOnly,
                                         .isMessagingApp = messaging,
                                         .isFrontWindow = false,
                                         .showRunningDot = true,
                                         .badgeText = std::nullopt,
                                         .measuredLabelWidth = measured,
                                         .optimisticStates = states});
}

TEST(WindowChipPresentationTests, LabelBoxesAreCappedAndRoundedUp) {
    struct Case {
        double measured, scale, box;
        bool truncated;
    };
    for (const auto& c : {Case{57.2, 1, 58, false}, Case{140, 1, 140, false}, Case{140.3, 1, 140, true},
                          Case{120, 0.8, 112, true}}) {
        const auto chip = present(item("com.a", true), c.measured, c.scale);
        EXPECT_EQ(chip.labelBoxWidth, c.box) << c.measured;
        EXPECT_EQ(chip.labelTruncated, c.truncated) << c.measured;
        EXPECT_DOUBLE_EQ(chip.width(), 56 * c.scale + c.box);
    }
}

TEST(WindowChipPresentationTests, LayoutActiveLookAndQuietGrowth) {
    // A messaging application's window is labelled even without its title; a fallback of it is not.
    EXPECT_TRUE(present(item("com.chat", false), 30, 1, false, true).labelled);
    EXPECT_FALSE(present(item("com.chat", false), 30, 1, true, true).labelled);
    EXPECT_FALSE(present(item("com.chat", false, true), 30, 1, false, true).labelled);
    EXPECT_EQ(present(item("com.a", false), 30).width(), 40);

    // A predicted state wins over the recorded one.
    OptimisticStates states;
    states["cgw-1"].status = WindowStatus::minimized;
    EXPECT_TRUE(present(item("com.a", true), 30).labelIsActive);
    EXPECT_FALSE(present(item("com.a", true), 30, 1, false, false, states).labelIsActive);

    EXPECT_DOUBLE_EQ(WindowChipPresentation::quietHoverScale(40, 1), 1.1);
    EXPECT_DOUBLE_EQ(WindowChipPresentation::quietHoverScale(156, 1), 1 + 6.0 / 156);
    EXPECT_DOUBLE_EQ(WindowChipPresentation::quietHoverScale(0, 1), 1.1);
}

TEST(WindowChipPresentationTests, LabelAnimationSettingsParseOrFallBack) {
    using Curve = LabelAnimationCurve;
    EXPECT_EQ(Curve::parse("300, 0.2, 0, 0.2, 1"), (Curve{0.3, 0.2, 0, 0.2, 1}));
    EXPECT_EQ(Curve::parse(",300,0.2,-0.5,,0.2,1.5,"), (Curve{0.3, 0.2, -0.5, 0.2, 1.5}));
    for (const char* bad :
         {"", "fast", "300,1.2,0,0.2,1", "0,0.2,0,0.2,1", "300,0.2,0,0.2", "300,0.2x,0,0.2,1"}) {
        EXPECT_EQ(Curve::parse(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(Curve::parse(std::nullopt), std::nullopt);
}

TEST(WindowChipPresentationTests, ChipIntentsGoToTheActionWindowOrTheMembers) {
    std::vector<std::pair<UserIntentAction, std::string>> sent;
    const IntentSink sink = [&](UserIntentAction action, const WindowID& id) {
        sent.emplace_back(action, id.rawValue);
    };
    const auto chip = item("com.a", true);
    WindowChipIntents::handleTap(chip, nullptr, sink);
    bool drawer = false;
    WindowChipIntents::handleTap(
        chip, [&] { drawer = true; }, sink); // the drawer's action instead
    WindowChipIntents::closeMemberWindows(chip, sink);
    using A = UserIntentAction;
    EXPECT_TRUE(drawer);
    EXPECT_EQ(sent,
              (std::vector<std::pair<A, std::string>>{
                  {A::toggle, "cgw-1"}, {A::close, "cgw-1"}, {A::close, "cgw-2"}, {A::close, "cgw-3"}}));

    int launches = 0;
    int actions = 0;
    const auto launch = [&] { return ++launches > 1; };
    const auto activateOrLaunch = [&] { ++actions; };
    EXPECT_EQ(clickLauncherChip(true, nullptr, activateOrLaunch), LauncherClick::ignoredWhileLaunching);
    EXPECT_EQ(clickLauncherChip(
                  false, [] {}, activateOrLaunch),
              LauncherClick::handledByOwner);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(clickLauncherChip(false, nullptr, activateOrLaunch), LauncherClick::activatedOrLaunched);
    EXPECT_EQ(actions, 1);
    int primary = 0;
    EXPECT_FALSE(launchFromLauncherChip(launch, [&] { ++primary; })); // rejected: no primary action
    EXPECT_TRUE(launchFromLauncherChip(launch, [&] { ++primary; }));
    EXPECT_EQ(primary, 1);
}

} // namespace
} // namespace wrenfold
