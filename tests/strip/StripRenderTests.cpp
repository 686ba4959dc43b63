#include "StripDesktopFixture.h"

#include "platform/ui/OffscreenRenderer.h"
#include "stores/AppSettingsStore.h"
#include "support/PixelAssertions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold::testing {
namespace {

// An editor with two windows (so its chips show titles), the front one marked, and a viewer with one.
struct Render : StripDesktopTest {
    platform::Pid viewer = 0;
    platform::WindowNumber photo = 0;

    void SetUp() override {
        StripDesktopTest::SetUp();
        const auto editor = launch("com.example.editor");
        open(editor, "Quarterly report.txt");
        open(editor, "Notes");
        install("com.example.viewer"); // its bundle, and so its icon
        viewer = launch("com.example.viewer");
        photo = open(viewer, "Photo");
        desktop.activateApplication(editor);
        startStrip();
        delegate->settingsStore().setFrontWindowBar(true);
    }

    QImage render(double height, ColorScheme scheme) {
        delegate->settingsStore().setVuzePanelHeight({height});
        strip->setColorScheme(scheme);
        run(1.0); // label boxes settle at their new widths
        return platform::ui::OffscreenRenderer::render(*strip);
    }
};

TEST_F(Render, TheBarItsCornersRimAndChipsAtTwoHeightsInLightAndDark) {
    struct Case {
        double height;
        ColorScheme scheme;
        std::array<int, 4> backdrop, rimTop, pill, frontBar;
        // Five points in from the bar's corner: inside a 16 s corner at 54, outside it at 81.
        bool cornerInside;
    };
    const std::vector<Case> cases = {
        {54,
         ColorScheme::light,
         {245, 245, 248, 204},
         {248, 248, 250, 215},
         {248, 248, 250, 216},
         {109, 109, 110, 230},
         true},
        {54,
         ColorScheme::dark,
         {44, 44, 46, 204},
         {63, 63, 65, 208},
         {31, 31, 33, 217},
         {175, 175, 176, 233},
         true},
        {81,
         ColorScheme::light,
         {245, 245, 248, 204},
         {247, 247, 249, 216},
         {248, 248, 250, 216},
         {109, 109, 110, 230},
         false},
        {81,
         ColorScheme::dark,
         {44, 44, 46, 204},
         {63, 63, 65, 208},
         {31, 31, 33, 217},
         {175, 175, 176, 233},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.height << (c.scheme == ColorScheme::dark ? " dark" : " light"));
        const QImage image = render(c.height, c.scheme);
        const double s = c.height / 54;
        const auto bar = strip->barRect();
        const auto at = [&](double x, double y) { return pixel(image, bar.left() + x, bar.top() + y); };
        // The widget is the bar outset by 20 points; the margin stays clear.
        EXPECT_EQ(image.size(), (QSize(int(bar.width()) + 40, int(c.height) + 40)));
        EXPECT_EQ(pixel(image, 5, 5).alpha(), 0);
        EXPECT_EQ(at(1, 1).alpha(), 0);
        EXPECT_EQ(at(5, 5).alpha() > 0, c.cornerInside);
        EXPECT_TRUE(near(at(3 * s, bar.height() / 2), c.backdrop));
        EXPECT_TRUE(near(at(bar.width() / 2, 0.2), c.rimTop));

        // The first labelled chip: its pill, and its front-window bar 4 s above the slot's bottom.
        const auto& chipSlot = strip->rowLayout().slots[2].frame;
        ASSERT_EQ(chipSlot.size.width, chip(strip->rowLayout().slots[2].id).window->width());
        EXPECT_TRUE(near(at(chipSlot.origin.x + 6 * s, chipSlot.midY()), c.pill));
        EXPECT_TRUE(near(at(chipSlot.midX(), chipSlot.maxY() - 5.5 * s), c.frontBar));
        // The viewer's icon chip: its running dot, 4 s across and 4 s above the slot's bottom.
        const auto dotSlot = strip->rowLayout().slot(chipOf(photo))->frame;
        EXPECT_TRUE(near(at(dotSlot.midX(), dotSlot.maxY() - 6 * s), c.frontBar));
        EXPECT_TRUE(near(at(dotSlot.midX() + 3 * s, dotSlot.maxY() - 6 * s), c.backdrop));
    }
}

TEST_F(Render, HoverBrightensThePillInTheStandardStyleAndGrowsTheChipInTheQuietOne) {
    for (const auto style : {HoverStyle::standard, HoverStyle::quiet}) {
        SCOPED_TRACE(style == HoverStyle::quiet ? "quiet" : "standard");
        delegate->settingsStore().setHoverStyle(style);
        render(54, ColorScheme::dark);
        const auto slot = strip->rowLayout().slots[2];
        const auto bar = strip->barRect();
        const auto pill = [&] {
            const QImage image = platform::ui::OffscreenRenderer::render(*strip);
            return pixel(image, bar.left() + slot.frame.origin.x + 6, bar.top() + slot.frame.midY()).red();
        };
        const int resting = pill();
        strip->pointerMoved(platform::Point{slot.frame.midX(), slot.frame.midY()});
        EXPECT_EQ(strip->hoveredEntryID(), slot.id);
        platform.scheduler.advance(0.09);
        const int halfway = pill();
        platform.scheduler.advance(0.1);
        if (style == HoverStyle::standard) {
            // Dark pills darken towards their emphasized fill over 0.18 s; the chip keeps its size.
            EXPECT_LT(halfway, resting);
            EXPECT_LT(pill(), halfway);
            EXPECT_EQ(strip->chipScale(slot.id), 1.0);
        } else {
            EXPECT_DOUBLE_EQ(strip->chipScale(slot.id), 1 + 6 / slot.frame.size.width);
        }
        strip->pointerMoved(std::nullopt);
        platform.scheduler.advance(0.2);
        EXPECT_EQ(pill(), resting);
        EXPECT_EQ(strip->chipScale(slot.id), 1.0);
    }
}

TEST_F(Render, TheStripFollowsTheAppearanceSetting) {
    const auto backdrop = [&] {
        const auto bar = strip->barRect();
        return pixel(platform::ui::OffscreenRenderer::render(*strip), bar.left() + 3, bar.center().y());
    };
    delegate->settingsStore().setAppearanceMode(AppearanceMode::dark);
    EXPECT_TRUE(near(backdrop(), {44, 44, 46, 204}));
    delegate->settingsStore().setAppearanceMode(AppearanceMode::light);
    EXPECT_TRUE(near(backdrop(), {245, 245, 248, 204}));
}

TEST_F(Render, ChipsShowTheirApplicationsIconsAndDrawThemAgainWhenABundleIsUpdated) {
    const auto viewerPath = workspace.urlForApplication("com.example.viewer").value_or("");
    const auto id = chipOf(photo);
    // A quarter of the way into the icon, clear of the initial drawn in its middle.
    const auto iconPixel = [&] {
        const auto slot = strip->rowLayout().slot(id)->frame;
        const auto bar = strip->barRect();
        const double s = strip->metrics().scale;
        return pixel(platform::ui::OffscreenRenderer::render(*strip), bar.left() + slot.midX() - 10 * s,
                     bar.top() + slot.midY() - 10 * s);
    };
    const auto bundleColour = [&] {
        const QImage icon = appIcons.iconForFile(viewerPath).value_or(QImage(1, 1, QImage::Format_ARGB32));
        const QColor c = icon.pixelColor(icon.width() / 4, icon.height() / 4);
        return std::array{c.red(), c.green(), c.blue(), 255};
    };
    ASSERT_FALSE(chip(id).window->labelled);
    const auto before = bundleColour();
    EXPECT_TRUE(near(iconPixel(), before, 8));

    // The bundle is updated in place; the next activation of any application finds it and redraws.
    appIcons.updateBundle(viewerPath);
    ASSERT_NE(bundleColour(), before);
    desktop.activateApplication(viewer);
    run(1.0);
    EXPECT_TRUE(near(iconPixel(), bundleColour(), 8));
}

// An editor's and a viewer's two labelled chips each, drawn once at rest so that what changes next
// animates.
struct Slide : StripDesktopTest {
    std::vector<platform::WindowNumber> windows;

    void SetUp() override {
        StripDesktopTest::SetUp();
        const auto editor = launch("com.example.editor");
        windows.push_back(open(editor, "Notes"));
        windows.push_back(open(editor, "Budget"));
        const auto viewer = launch("com.example.viewer");
        windows.push_back(open(viewer, "Photo"));
        windows.push_back(open(viewer, "Map"));
        startStrip();
        run(1.0);
        platform::ui::OffscreenRenderer::render(*strip);
    }

    // The trailing third of the chip's pill in the widget, as whole pixels (the bar stands 20 points in):
    // clear of a leaving chip it slides over and of the bar's rim.
    QRect pillEnd(const std::string& id) const {
        const auto& f = strip->rowLayout().slot(id)->frame;
        const QRectF bar = strip->barRect();
        const QRect slot =
            QRectF(bar.left() + f.origin.x, bar.top() + f.origin.y, f.size.width, f.size.height)
                .toAlignedRect();
        return slot.adjusted(slot.width() * 2 / 3, 12, -6, -12);
    }

    // The most a channel differs between `area` of `a` and the same area of `b` moved by `dx` pixels.
    static int difference(const QImage& a, const QImage& b, const QRect& area, int dx) {
        int most = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x + dx, y);
                most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            }
        }
        return most;
    }

    // Steps the animation frames until `framed` has taken `count` frames (it says whether it took one).
    void frames(int count, const std::function<bool()>& framed) {
        for (int frame = 0; frame < 60 && count > 0; ++frame) {
            platform.scheduler.advance(1.0 / 60);
            platform.settle();
            count -= framed() ? 1 : 0;
        }
        EXPECT_EQ(count, 0) << "too few frames";
    }
};

TEST_F(Slide, AChipSlidingToItsNewSlotIsDrawnOnWholePixelsAsItLooksAtRest) {
    const std::string map = chipOf(windows[3]);
    desktop.closeWindow(windows[0]);
    // Frames of the slide, each with the row drawn where the viewer's chip is off its slot by a fraction.
    std::vector<std::pair<QImage, double>> sliding;
    frames(3, [&] {
        const double offset = strip->chipMotion(map).offsetX;
        if (std::abs(offset) < 2 || std::abs(offset - std::round(offset)) < 0.1)
            return false;
        sliding.emplace_back(platform::ui::OffscreenRenderer::render(*strip), offset);
        return true;
    });
    run(1.0);
    ASSERT_EQ(strip->chipMotion(map).offsetX, 0);
    const QImage rest = platform::ui::OffscreenRenderer::render(*strip);
    // Each frame shows the resting chip moved by the offset rounded to whole pixels.
    const QRect area = pillEnd(map);
    for (const auto& [frame, offset] : sliding) {
        SCOPED_TRACE(offset);
        EXPECT_LE(difference(rest, frame, area, int(std::lround(offset))), 2);
    }
}

TEST_F(Slide, WhileALabelBoxMovesTheChipsAfterItStepByWholePointsAndEndAtTheirSlots) {
    const std::string first = chipOf(windows[0]);
    const std::string map = chipOf(windows[3]);
    const double restX = strip->rowLayout().slot(map)->frame.origin.x;
    desktop.setTitle(windows[0], "Notes of the meeting");
    std::vector<std::pair<QImage, double>> moving;
    frames(3, [&] {
        const double x = strip->rowLayout().slot(map)->frame.origin.x;
        if (!strip->chipMotion(first).labelBoxWidth || x == restX)
            return false;
        moving.emplace_back(platform::ui::OffscreenRenderer::render(*strip), x);
        return true;
    });
    run(1.0);
    ASSERT_FALSE(strip->chipMotion(first).labelBoxWidth);
    const double endX = strip->rowLayout().slot(map)->frame.origin.x;
    EXPECT_GT(endX, restX + 20);
    const QImage rest = platform::ui::OffscreenRenderer::render(*strip);
    const QRect area = pillEnd(map);
    for (const auto& [frame, x] : moving) {
        SCOPED_TRACE(x);
        // Off its end by whole points, so drawn as at rest, moved.
        EXPECT_DOUBLE_EQ(x - endX, std::round(x - endX));
        EXPECT_LE(difference(rest, frame, area, int(std::lround(x - endX))), 2);
    }
}

// A leaving chip's pill fades with its fill and rim each at the frame's opacity, the rim drawn from an image
// kept for the fade rather than filled anew at each opacity: the first frames' pixels down through the pill's
// top edge (backdrop, rim, fill), as the rim filled directly drew them.
TEST_F(Slide, AFadingChipsRimIsDrawnAsAtEachFramesOpacity) {
    strip->setColorScheme(ColorScheme::dark);
    platform::ui::OffscreenRenderer::render(*strip);
    const std::string map = chipOf(windows[3]);
    const auto slot = strip->rowLayout().slot(map)->frame;
    const auto bar = strip->barRect();
    desktop.closeWindow(windows[3]);
    const std::vector<std::vector<std::array<int, 4>>> golden = {
        {{44, 44, 46, 204}, {72, 72, 73, 221}, {32, 32, 33, 216}, {32, 32, 33, 216}},
        {{44, 44, 46, 204}, {72, 72, 74, 217}, {33, 33, 35, 214}, {33, 33, 35, 214}},
    };
    std::size_t frame = 0;
    frames(2, [&] {
        const double opacity = strip->chipMotion(map).opacity;
        if (!strip->isDeparting(map) || opacity < 0.1 || opacity > 0.95)
            return false;
        SCOPED_TRACE(opacity);
        const QImage image = platform::ui::OffscreenRenderer::render(*strip);
        for (std::size_t row = 0; row < golden[frame].size(); ++row) {
            EXPECT_TRUE(
                near(pixel(image, bar.left() + slot.midX(), bar.top() + slot.midY() - 18 + double(row)),
                     golden[frame][row]))
                << row;
        }
        ++frame;
        return true;
    });
}

} // namespace
} // namespace wrenfold::testing
