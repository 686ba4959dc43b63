#include "strip/StripRowPainter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <optional>
#include <set>
#include <string>

namespace wrenfold {
namespace {

// Forty launcher chips in a row scrolled to its middle, in a bar 400 points wide; the icons asked for are
// the chips painted.
struct ScrolledRow {
    const VuzeThemeTokens& theme = VuzeThemeTokens::light();
    StripRowMetrics metrics = StripRowMetrics::make(54, true);
    std::vector<StripChip> chips;
    StripRowLayout layout;
    std::set<std::string> painted;

    ScrolledRow() {
        std::vector<std::pair<platform::SharedText, double>> widths;
        for (int i = 0; i < 40; ++i) {
            StripChip& chip = chips.emplace_back();
            chip.kind = StripChip::Kind::launcher;
            chip.entryID = "chip" + std::to_string(i);
            chip.bundleID = "app" + std::to_string(i);
            widths.emplace_back(chips.back().entryID, 40);
        }
        layout = StripRowLayout::make(widths, metrics);
        layout.scroll(400, 600, layout.slots.size());
    }

    void paint(const std::function<ChipMotion(const StripChip&)>& motion,
               std::optional<double> slideReach = std::nullopt) {
        painted.clear();
        ChipSurfaceCache surfaces;
        const ChipPaintStyle style{theme,
                                   theme.labelInactive,
                                   theme.chipPillFill,
                                   [this](const std::string& key, double) {
                                       painted.insert(key);
                                       return QImage();
                                   },
                                   nullptr,
                                   &surfaces};
        QImage image(400, 54, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintStripRow(painter, {.layout = layout,
                                .chips = chips,
                                .metrics = metrics,
                                .style = style,
                                .motion = motion,
                                .slideReach = slideReach});
    }

    QRectF slot(std::size_t i) const {
        const auto& f = layout.slots[i].frame;
        return {f.origin.x, f.origin.y, f.size.width, f.size.height};
    }
};

TEST(StripRowPainter, AScrolledRowPaintsTheChipsInViewAndThoseMovingIntoIt) {
    ScrolledRow row;
    row.paint([](const StripChip&) { return ChipMotion{}; });
    const QRectF bar(0, 0, 400, 54);
    for (std::size_t i = 0; i < row.chips.size(); ++i) {
        const QRectF slot = row.slot(i);
        SCOPED_TRACE(row.chips[i].bundleID);
        if (slot.intersects(bar)) {
            EXPECT_TRUE(row.painted.contains(row.chips[i].bundleID));
        } else if (!slot.adjusted(-slot.width(), 0, slot.width(), 0).intersects(bar)) {
            EXPECT_FALSE(row.painted.contains(row.chips[i].bundleID));
        }
    }
    EXPECT_GE(row.painted.size(), 9U);
    EXPECT_LE(row.painted.size(), 13U);

    // A chip sliding in from far off the bar's left end, and one landing from a large scale, are drawn.
    const QRectF first = row.slot(0);
    row.paint([&first](const StripChip& chip) {
        ChipMotion motion;
        if (chip.entryID == "chip0") {
            motion.offsetX = 200 - first.center().x();
        } else if (chip.entryID == "chip39") {
            motion.transitionScale = 40;
        }
        return motion;
    });
    EXPECT_TRUE(row.painted.contains("app0"));
    EXPECT_TRUE(row.painted.contains("app39"));
}

TEST(StripRowPainter, WithABoundOnSlidesOnlyChipsThatCanReachTheViewAreAskedForTheirMotion) {
    ScrolledRow row;
    // chip12 slides into the middle of the view from off its left end; the bound covers it.
    const double shift = 200 - row.slot(12).center().x();
    std::set<std::string> asked;
    row.paint(
        [&](const StripChip& chip) {
            asked.insert(chip.entryID);
            ChipMotion motion;
            if (chip.entryID == "chip12") {
                motion.offsetX = shift;
            }
            return motion;
        },
        shift);
    EXPECT_TRUE(row.painted.contains("app12"));
    EXPECT_FALSE(asked.contains("chip0"));
    EXPECT_FALSE(asked.contains("chip39"));
    // Every chip in view is still painted.
    for (std::size_t i = 0; i < row.chips.size(); ++i) {
        if (row.slot(i).intersects(QRectF(0, 0, 400, 54))) {
            EXPECT_TRUE(row.painted.contains(row.chips[i].bundleID)) << row.chips[i].bundleID;
        }
    }
}

} // namespace
} // namespace wrenfold
