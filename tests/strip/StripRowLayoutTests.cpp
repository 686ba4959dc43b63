#include "chips/ChipLabelMetrics.h"
#include "platform/ui/UiFont.h"
#include "strip/StripRowLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wrenfold {
namespace {

TEST(StripRowLayoutTests, LengthsScaleWithTheHeightAndTheInsetSwitch) {
    struct Case {
        double height;
        bool balanced;
        double spacing, inset, fade, radius;
    };
    for (const auto& c :
         {Case{54, true, 2, 7, 7, 16}, Case{81, true, 3, 10.5, 10.5, 24}, Case{54, false, 2, 20, 16, 16}}) {
        const auto m = StripRowMetrics::make(c.height, c.balanced);
        EXPECT_DOUBLE_EQ(m.spacing, c.spacing) << c.height;
        EXPECT_DOUBLE_EQ(m.inset, c.inset) << c.height;
        EXPECT_DOUBLE_EQ(m.fade, c.fade) << c.height;
        EXPECT_DOUBLE_EQ(m.cornerRadius, c.radius) << c.height;
    }
}

TEST(StripRowLayoutTests, SlotsFollowLeftToRightAndHitTestsFindThem) {
    const auto metrics = StripRowMetrics::make(54, true);
    const auto layout = StripRowLayout::make({{"a", 40}, {"zone-divider-0", 9}, {"b", 100}}, metrics);
    EXPECT_EQ(layout.slots[0].frame, platform::Rect(7, 0, 40, 54));
    EXPECT_EQ(layout.slots[1].frame, platform::Rect(49, 0, 9, 54));
    EXPECT_EQ(layout.slots[2].frame, platform::Rect(60, 0, 100, 54));
    EXPECT_EQ(layout.barSize, (platform::Size{167, 54}));

    EXPECT_EQ(layout.hitTest({8, 27}), 0u);
    EXPECT_EQ(layout.hitTest({159.9, 53.9}), 2u);
    EXPECT_EQ(layout.hitTest({48, 27}), std::nullopt);  // between slots
    EXPECT_EQ(layout.hitTest({3, 27}), std::nullopt);   // in the inset
    EXPECT_EQ(layout.hitTest({100, 54}), std::nullopt); // below the bar
    // An empty strip is its two insets wide.
    EXPECT_EQ(StripRowLayout::make({}, metrics).barSize, (platform::Size{14, 54}));
}

TEST(StripRowLayoutTests, LabelsAreMeasuredInTheBundledFontAtTheChipScale) {
    // The font is raised to 10 points below a scale of 10/12; it grows with the scale above.
    EXPECT_EQ(chipLabelFont(0.5).pointSizeF(), platform::ui::UiFont::font(10).pointSizeF());
    EXPECT_EQ(chipLabelFont(0.8).pointSizeF(), platform::ui::UiFont::font(10).pointSizeF());
    EXPECT_EQ(chipLabelFont(2).pointSizeF(), platform::ui::UiFont::font(24).pointSizeF());
    EXPECT_NEAR(chipLabelTextWidth("Quarterly report", 2), 2 * chipLabelTextWidth("Quarterly report", 1),
                1.0);
    // Emoji and combining marks measure as drawn, never as nothing; right-to-left text measures too.
    for (const char* title :
         {"\U0001F468\u200D\U0001F469\u200D\U0001F467", "e\u0301", "\u05DE\u05E1\u05DE\u05DA"}) {
        EXPECT_GT(chipLabelTextWidth(title, 1), 0) << title;
    }
    EXPECT_EQ(chipLabelTextWidth("", 1), 0);
}

TEST(StripRowLayoutTests, CachedLabelWidthsMatchFreshMeasurementsAcrossScalesAndStayBounded) {
    ChipLabelWidthCache cache(2);
    // A scale change must not hand back a width measured at the old scale.
    for (const double scale : {1.0, 2.0, 1.0, 0.5}) {
        for (const char* title : {"Quarterly report", "Quarterly report", "e\u0301", ""}) {
            EXPECT_EQ(cache.width(title, scale), chipLabelTextWidth(title, scale))
                << title << " at " << scale;
        }
    }
    EXPECT_LE(cache.size(), 2U);
    EXPECT_EQ(cache.width("Inbox", std::nan("")), chipLabelTextWidth("Inbox", std::nan("")));
}

} // namespace
} // namespace wrenfold
