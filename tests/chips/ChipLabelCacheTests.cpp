#include "chips/ChipLabelMetrics.h"
#include "chips/ChipPainting.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

TEST(ChipLabelCache, ATruncatedLabelIsElidedToTheCapAndEachLayoutIsMadeOnce) {
    ChipLabelCache cache;
    const std::string title = "A quarterly report with a title far too long for any chip to show";
    for (const double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        const QStaticText& label = cache.label(title, true, scale);
        EXPECT_TRUE(label.text().endsWith(QChar(0x2026)));
        EXPECT_LE(label.size().width(), WindowChipPresentation::kLabelCap * scale);
        // The same label again is the same layout.
        EXPECT_EQ(&cache.label(title, true, scale), &label);
        // The labels are drawn in the font they were laid out in, kept while the scale stays.
        EXPECT_EQ(cache.font(scale), chipLabelFont(scale));
        EXPECT_EQ(&cache.font(scale), &cache.font(scale));
    }
    EXPECT_EQ(cache.label("Notes", false, 1).text(), QStringLiteral("Notes"));
    EXPECT_EQ(cache.label(title, false, 1).text(), QString::fromStdString(title));
}

} // namespace
} // namespace wrenfold
