#include "model/WindowDisplayAttribution.h"

#include <gtest/gtest.h>

#include <limits>

using namespace wrenfold;
using platform::Rect;

namespace {

// Two side-by-side displays, listed right one first: "R" spans x 1440..2880, "L" spans x 0..1440.
WindowDisplayAttribution::Table sideBySide() {
    return {{{"R", Rect(1440, 0, 1440, 900), Rect(1440, 25, 1440, 875)},
             {"L", Rect(0, 0, 1440, 900), Rect(0, 25, 1440, 800)}},
            "L"};
}

TEST(WindowDisplayAttribution, AttributesAWindowToTheDisplayHoldingHalfOrMostOfIt) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::optional<Rect> frame;
        std::optional<std::string> expected;
    } cases[] = {
        {"inside the left display", Rect(100, 100, 400, 300), "L"},
        {"60 / 40 towards the right", Rect(1440 - 160, 100, 400, 300), "R"},
        {"60 / 40 towards the left", Rect(1440 - 240, 100, 400, 300), "L"},
        {"an even split goes to the display listed first", Rect(1440 - 200, 100, 400, 300), "R"},
        {"mostly off screen, the little overlap still counts", Rect(-390, 100, 400, 300), "L"},
        {"entirely outside", Rect(5000, 5000, 100, 100), std::nullopt},
        {"only touching an edge", Rect(-100, 0, 100, 100), std::nullopt},
        {"zero width", Rect(100, 100, 0, 300), std::nullopt},
        {"negative height", Rect(100, 400, 300, -300), std::nullopt},
        {"not-a-number origin", Rect(nan, 100, 400, 300), std::nullopt},
        {"infinite size", Rect(100, 100, inf, 300), std::nullopt},
        {"no frame", std::nullopt, std::nullopt},
    };
    const auto table = sideBySide();
    for (const auto& c : cases)
        EXPECT_EQ(table.displayUUID(c.frame), c.expected) << c.name;
}

TEST(WindowDisplayAttribution, NeverChoosesADisplayWithoutAUsableFrame) {
    // The window lies wholly inside the degenerate displays' rectangles and only partly on "real".
    const WindowDisplayAttribution::Table table{
        {{"empty", Rect(0, 0, 0, 900), {}},
         {"flipped", Rect(0, 900, 1440, -900), {}},
         {"unbounded", Rect(0, 0, std::numeric_limits<double>::infinity(), 900), {}},
         {"real", Rect(300, 0, 1440, 900), {}}},
        std::nullopt};
    EXPECT_EQ(table.displayUUID(Rect(100, 100, 400, 300)), "real");
    EXPECT_EQ(WindowDisplayAttribution::Table{}.displayUUID(Rect(100, 100, 400, 300)), std::nullopt);
}

TEST(WindowDisplayAttribution, ATableWithoutAnUnidentifiedScreenAttributesItsWindowsElsewhereOrNowhere) {
    auto table = sideBySide();
    table.displays.erase(table.displays.begin()); // "R" had no readable UUID
    EXPECT_EQ(table.displayUUID(Rect(1440 - 100, 100, 400, 300)), "L");
    EXPECT_EQ(table.displayUUID(Rect(2000, 100, 400, 300)), std::nullopt);
    EXPECT_EQ(table.displayUUIDSet(), std::set<std::string>{"L"});
    EXPECT_EQ(sideBySide().displayUUIDSet(), (std::set<std::string>{"L", "R"}));
}

TEST(WindowDisplayAttribution, TablesAreEqualOnlyWithTheSameDisplaysInOrderAndTheSamePrimary) {
    auto reordered = sideBySide();
    std::swap(reordered.displays[0], reordered.displays[1]);
    auto otherVisible = sideBySide();
    otherVisible.displays[1].visibleCGFrame = Rect(0, 25, 1440, 875);
    auto noPrimary = sideBySide();
    noPrimary.primaryUUID.reset();
    EXPECT_EQ(sideBySide(), sideBySide());
    EXPECT_NE(reordered, sideBySide());
    EXPECT_NE(otherVisible, sideBySide());
    EXPECT_NE(noPrimary, sideBySide());
}

TEST(WindowDisplayAttribution, RelocatesAWindowOntoTheTargetsVisibleFrame) {
    const auto table = sideBySide();
    const auto& right = table.displays[0]; // visible 1440, 25, 1440 x 875
    const auto& left = table.displays[1];  // visible 0, 25, 1440 x 800
    const struct {
        const char* name;
        Rect frame;
        std::optional<WindowDisplayAttribution::Display> source;
        Rect expected;
    } cases[] = {
        {"keeps its offset from the source's visible frame", Rect(100, 125, 400, 300), left,
         Rect(1540, 125, 400, 300)},
        {"clamped back inside when the offset would leave it", Rect(1300, 500, 400, 300), left,
         Rect(2480, 500, 400, 300)},
        {"centred without a source", Rect(7, 7, 400, 300), std::nullopt, Rect(1960, 313, 400, 300)},
        {"a window larger than the target takes its visible frame", Rect(0, 0, 2000, 1000), right,
         Rect(0, 25, 1440, 800)},
        {"a half point rounds up", Rect(10.5, 25, 400, 300), left, Rect(1451, 25, 400, 300)},
        {"sizes stay fractional", Rect(100, 125, 400.25, 300.75), left, Rect(1540, 125, 400.25, 300.75)},
    };
    for (const auto& c : cases) {
        const auto& target = c.expected.minX() >= 1440 ? right : left;
        EXPECT_EQ(WindowDisplayAttribution::relocate(c.frame, c.source, target), c.expected) << c.name;
    }
}

TEST(WindowDisplayAttribution, RoundsHalfPointsAwayFromZero) {
    // A target reaching left of the first screen, so a rounded origin can be negative.
    const WindowDisplayAttribution::Display wide{"W", Rect(-1000, -1000, 3000, 3000),
                                                 Rect(-1000, -1000, 3000, 3000)};
    EXPECT_EQ(WindowDisplayAttribution::relocate(Rect(10.5, -10.5, 50, 50), wide, wide),
              Rect(11, -11, 50, 50));
    EXPECT_EQ(WindowDisplayAttribution::relocate(Rect(-10.5, 10.5, 50, 50), wide, wide),
              Rect(-11, 11, 50, 50));
}

} // namespace
