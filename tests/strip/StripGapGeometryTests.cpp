#include "strip/StripGapGeometry.h"

#include <gtest/gtest.h>

namespace wrenfold::stripgap {
namespace {

using platform::Point;
using platform::Rect;

const Rect kStrip(0, 0, 400, 54);
// Two chips 2 points apart, then (in the wide row) a third after a gap of 58.
const std::vector<Rect> kTight = {Rect(10, 0, 40, 54), Rect(52, 0, 40, 54)};
const std::vector<Rect> kWide = {Rect(10, 0, 40, 54), Rect(52, 0, 40, 54), Rect(150, 0, 40, 54)};

TEST(StripGap, AWideGapIsOneOfAtLeastTheMinimumBetweenNeighbours) {
    const std::vector<Rect> frames = {Rect(0, 0, 40, 54), Rect(42, 0, 38, 54), Rect(150, 0, 40, 54)};
    EXPECT_TRUE(hasWideChipGap(frames, 25));
    EXPECT_FALSE(hasWideChipGap(frames, 75));
    EXPECT_FALSE(hasWideChipGap({Rect(0, 0, 40, 54)}, 25));
    // The order the frames come in does not matter.
    EXPECT_TRUE(hasWideChipGap({frames[2], frames[0], frames[1]}, 25));
}

TEST(StripGap, EmptyStripSpaceWithAndWithoutTheEdgeSlop) {
    struct Case {
        const std::vector<Rect>* frames;
        Point point;
        bool gap;
        bool gapWithSlop;
    };
    const std::vector<Case> cases = {
        {&kTight, {5, 20}, true, true},    // left of the row
        {&kTight, {9, 20}, true, false},   // within 2.5 of the first chip
        {&kTight, {51, 20}, false, false}, // the 2-point gap is too narrow
        {&kTight, {30, 20}, false, false}, // on a chip
        {&kTight, {200, 20}, true, true},  // right of the row
        {&kTight, {5, 60}, false, false},  // outside the strip
        {&kWide, {5, 20}, true, false},    // the ends no longer count once the row has a wide gap
        {&kWide, {200, 20}, true, false},  {&kWide, {120, 20}, true, true}, // inside the wide gap
        {&kWide, {93, 20}, true, false}, // in the gap, but within the slop of its chip
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.frames->size() << " chips at " << c.point.x << "," << c.point.y);
        EXPECT_EQ(isPointInStripGap(c.point, kStrip, *c.frames, 25), c.gap);
        EXPECT_EQ(isPointInStripGap(c.point, kStrip, *c.frames, 25, 2.5), c.gapWithSlop);
    }
    EXPECT_FALSE(isPointInStripGap({5, 20}, kStrip, {}, 25, 2.5)); // no chips, nothing laid out
}

TEST(StripGap, TheChipUnderThePointerWithItsSlopIsTheNearerOneAndOnATieTheFirstById) {
    // B is listed first, so only the ids decide a tie.
    const std::vector<ChipFrame> chips = {
        {"B", Rect(44, 0, 40, 54)}, {"A", Rect(0, 0, 40, 54)}, {"empty", Rect(90, 0, 0, 54)}};
    struct Case {
        Point point;
        std::optional<std::string_view> id;
    };
    const std::vector<Case> cases = {
        {{42, 10}, "A"},           // 2 from both
        {{41, 10}, "A"},           // nearer A
        {{43.5, 10}, "B"},         // nearer B
        {{-3, 10}, "A"},           // within the slop left of the row
        {{-5, 10}, std::nullopt},  // beyond it
        {{20, 60}, std::nullopt},  // the slop is only sideways
        {{90, 10}, std::nullopt},  // a chip without width never answers
        {{100, 10}, std::nullopt}, // past the row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
        const auto hit = hitTestChipFrame(c.point, chips, 4);
        EXPECT_EQ(hit ? std::optional(chips[*hit].id) : std::nullopt, c.id);
    }
}

} // namespace
} // namespace wrenfold::stripgap
