#include "panels/PanelsTestDesktop.h"
#include "panels/WindowTitleTooltipView.h"

#include "platform/ui/OffscreenRenderer.h"
#include "platform/ui/UiFont.h"

#include <QFont>

#include <cmath>

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::Point;
using platform::Rect;

struct TooltipTest : testing::PanelsTest {
    std::unique_ptr<PanelCoordinator> unit;
    Rect strip;

    void SetUp() override {
        unit = makeUnit();
        strip = unit->dockPanel()->frame().insetBy(20, 20);
        pointer.warpTo({strip.minX() + 30, strip.midY()});
    }
    // A chip of the strip, `index` chips from its left end.
    WindowTitleTooltipRequest chip(int index, std::string title = "Release notes.txt") {
        return {"chip-" + std::to_string(index), std::move(title),
                Rect(strip.minX() + 8 + index * 60, strip.minY() + 5, 56, 44)};
    }
    bool shown() const {
        return unit->windowTitleTooltipPanel() && unit->windowTitleTooltipPanel()->isOrderedIn();
    }
};

TEST_F(TooltipTest, ShowsTheTitleAboveTheChipAndLingersWhenThePointerMovesOn) {
    unit->handleWindowTitleTooltipEvent(chip(1));
    ASSERT_TRUE(shown());
    EXPECT_EQ(unit->windowTitleTooltipView()->title(), QStringLiteral("Release notes.txt"));
    const Rect panel = unit->windowTitleTooltipPanel()->frame();
    // The bubble (the panel less 8 pt) sits 6.5 pt above the chip, centred on it.
    EXPECT_DOUBLE_EQ(panel.minY() + 8, chip(1).anchorVisibleRect.maxY() + 6.5);
    EXPECT_NEAR(panel.midX(), chip(1).anchorVisibleRect.midX(), 0.5);
    EXPECT_TRUE(unit->windowTitleTooltipPanel()->ignoresMouseEvents());

    // Leaving the chip for the next one within 0.09 s moves the bubble without hiding it.
    unit->handleWindowTitleTooltipEvent(WindowTitleTooltipExit{"chip-1"});
    run(0.05);
    unit->handleWindowTitleTooltipEvent(chip(2, "Draft"));
    run(0.2);
    EXPECT_TRUE(shown());
    EXPECT_NEAR(unit->windowTitleTooltipPanel()->frame().midX(), chip(2).anchorVisibleRect.midX(), 0.5);
    // Leaving it for the gap between chips hides it after the linger.
    unit->handleWindowTitleTooltipEvent(WindowTitleTooltipExit{"chip-2"});
    run(0.05);
    EXPECT_TRUE(shown());
    run(0.05);
    EXPECT_FALSE(shown());
}

TEST_F(TooltipTest, AClickSuppressesTheChipsTooltipUntilThePointerLeavesIt) {
    unit->handleWindowTitleTooltipEvent(chip(1));
    pointer.send({platform::PointerEventKind::leftDown, pointer.location()},
                 platform::PointerMonitorScope::local);
    EXPECT_FALSE(shown());
    unit->handleWindowTitleTooltipEvent(chip(1));
    EXPECT_FALSE(shown());
    unit->handleWindowTitleTooltipEvent(WindowTitleTooltipExit{"chip-1"});
    unit->handleWindowTitleTooltipEvent(chip(1));
    EXPECT_TRUE(shown());
}

TEST_F(TooltipTest, TheWatchdogHidesItOnceThePointerIsOffTheTaskbar) {
    unit->handleWindowTitleTooltipEvent(chip(1));
    // The exit was lost: the pointer jumped away without the strip noticing.
    pointer.warpTo({700, 500});
    run(0.15);
    EXPECT_FALSE(shown());
    // Without an anchor nothing is shown at all.
    unit->handleWindowTitleTooltipEvent(WindowTitleTooltipRequest{"chip-9", "x", Rect()});
    EXPECT_FALSE(shown());
}

// The bubble is made once and kept: a change of appearance while it exists, shown or hidden, reaches it.
TEST_F(TooltipTest, TheBubbleFollowsAChangeOfAppearance) {
    settings.setAppearanceMode(AppearanceMode::light);
    unit->handleWindowTitleTooltipEvent(chip(1));
    ASSERT_TRUE(shown());
    EXPECT_EQ(unit->windowTitleTooltipView()->colorScheme(), ColorScheme::light);
    settings.setAppearanceMode(AppearanceMode::dark);
    EXPECT_EQ(unit->windowTitleTooltipView()->colorScheme(), ColorScheme::dark);
    unit->dismissWindowTitleTooltip(false);
    settings.setAppearanceMode(AppearanceMode::light);
    unit->handleWindowTitleTooltipEvent(chip(2));
    ASSERT_TRUE(shown());
    EXPECT_EQ(unit->windowTitleTooltipView()->colorScheme(), ColorScheme::light);
}

// A bubble turned to another scheme draws as one made in it: plate, rim, shadow and the title's smoothing.
TEST(WindowTitleTooltipView, DrawsAsOneMadeInTheSchemeItWasTurnedTo) {
    const auto render = [](WindowTitleTooltipView& view) {
        view.resize(view.sizeHint());
        return platform::ui::OffscreenRenderer::render(view, 1.0);
    };
    const auto made = [](ColorScheme scheme) {
        auto view = std::make_unique<WindowTitleTooltipView>(scheme);
        view->setTitle(QStringLiteral("Release notes.txt"));
        return view;
    };
    const auto light = made(ColorScheme::light);
    const auto dark = made(ColorScheme::dark);
    ASSERT_NE(render(*light), render(*dark));
    const auto turned = made(ColorScheme::light);
    turned->setColorScheme(ColorScheme::dark);
    EXPECT_EQ(render(*turned), render(*dark));
    ASSERT_TRUE(turned->unsmoothedLabel());
    EXPECT_EQ(turned->unsmoothedLabel()->title(), QStringLiteral("Release notes.txt"));
    turned->setColorScheme(ColorScheme::light);
    EXPECT_EQ(render(*turned), render(*light));
    EXPECT_FALSE(turned->unsmoothedLabel());
}

TEST(WindowTitleTooltipView, IsTheTitlesWidthPlusPaddingAndMarginAndTheTailsHeight) {
    WindowTitleTooltipView view(ColorScheme::light);
    view.setTitle(QStringLiteral("Notes"));
    const QSizeF notes = measureTooltipTitle(QStringLiteral("Notes"), 14, 360);
    EXPECT_EQ(view.sizeHint().width(), std::ceil(notes.width() + 26 + 16));
    // 26 of body, 6.5 of tail and the margin, rounded up.
    EXPECT_EQ(view.sizeHint().height(), 49);
    // Very long titles are cut: the text column stops at 360 points.
    view.setTitle(QString(400, QLatin1Char('W')));
    EXPECT_EQ(view.sizeHint().width(), 360 + 26 + 16);
    // An empty title leaves a circle of radius 13 over the tail.
    view.setTitle(QString());
    EXPECT_EQ(view.sizeHint().width(), 26 + 16);
}

// The outline: a capsule body on top, the tail's tip on the bottom edge under its middle; a body narrower
// than the tail's base gets a base as wide as itself; a rectangle lower than the tail has no body.
TEST(WindowTitleTooltipShape, TheBodyAndTheTailFitTheRectangle) {
    const auto& style = WindowTitleTooltipStyle::standard();
    const QRectF rect(0, 0, 100, 32.5);
    const QRectF bounds = windowTitleTooltipPath(rect, style).boundingRect();
    EXPECT_NEAR(bounds.left(), 0, 1e-9);
    EXPECT_NEAR(bounds.right(), 100, 1e-9);
    EXPECT_NEAR(bounds.top(), 0, 1e-9);
    EXPECT_NEAR(bounds.bottom(), 32.5, 1e-9);
    const auto path = windowTitleTooltipPath(rect, style);
    EXPECT_TRUE(path.contains(QPointF(50, 32)));  // the tip
    EXPECT_FALSE(path.contains(QPointF(40, 30))); // beside the tail, below the body
    EXPECT_FALSE(path.contains(QPointF(1, 1)));   // outside the rounded end
    // The rim's outline lies a quarter point inside.
    EXPECT_NEAR(windowTitleTooltipPath(rect, style, 0.25).boundingRect().bottom(), 32.25, 1e-9);
    // A body narrower than the tail's base: the base runs from one corner of the body's bottom to the other.
    const auto narrow = windowTitleTooltipPath(QRectF(0, 0, 10, 32.5), style);
    const auto hasPoint = [&narrow](QPointF point) {
        for (int i = 0; i < narrow.elementCount(); ++i) {
            if (QPointF(narrow.elementAt(i)) == point)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(hasPoint({0, 26}));
    EXPECT_TRUE(hasPoint({10, 26}));
    // No room for a body.
    EXPECT_NEAR(windowTitleTooltipPath(QRectF(0, 0, 40, 5), style).boundingRect().top(), 0, 1e-9);
}

// The bubble casts its token's shadow into the margin, downwards: below the body it is darker than above.
TEST(WindowTitleTooltipView, CastsItsShadowBelowTheBubble) {
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        WindowTitleTooltipView view(scheme);
        view.setTitle(QStringLiteral("Release notes.txt"));
        view.resize(view.sizeHint());
        const QImage image = platform::ui::OffscreenRenderer::render(view, 1.0);
        const auto& style = WindowTitleTooltipStyle::standard();
        // The body's top and bottom edges, away from the rounded ends and the tail.
        const int x = static_cast<int>(WindowTitleTooltipView::kMargin + style.height);
        const int top = static_cast<int>(WindowTitleTooltipView::kMargin);
        const int bottom = top + static_cast<int>(style.height);
        const int below = image.pixelColor(x, bottom + 2).alpha();
        const int above = image.pixelColor(x, top - 2).alpha();
        EXPECT_GT(below, 10) << static_cast<int>(scheme);
        EXPECT_GT(below, above) << static_cast<int>(scheme);
        // The margin's corners stay clear.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    }
}

// The dark bubble draws its title without font smoothing, the light one as ordinary text.
TEST(WindowTitleTooltipView, TheDarkBubblesTitleIsUnsmoothed) {
    WindowTitleTooltipView dark(ColorScheme::dark);
    dark.setTitle(QStringLiteral("Release notes.txt"));
    ASSERT_TRUE(dark.unsmoothedLabel());
    EXPECT_EQ(dark.unsmoothedLabel()->title(), QStringLiteral("Release notes.txt"));
    EXPECT_TRUE(dark.unsmoothedLabel()->font().styleStrategy() & QFont::NoSubpixelAntialias);
    EXPECT_EQ(dark.unsmoothedLabel()->font().pointSizeF(), platform::ui::UiFont::font(14).pointSizeF());
    EXPECT_EQ(dark.unsmoothedLabel()->color(), QColor::fromRgbF(1, 1, 1, 0.96f));
    WindowTitleTooltipView light(ColorScheme::light);
    light.setTitle(QStringLiteral("Release notes.txt"));
    EXPECT_FALSE(light.unsmoothedLabel());

    // Applying the same label again changes nothing; a new title does.
    UnsmoothedLabel label;
    EXPECT_TRUE(label.apply(QStringLiteral("a"), 14, VuzeTint{VuzeTintBase::white, 0.5}));
    EXPECT_FALSE(label.apply(QStringLiteral("a"), 14, VuzeTint{VuzeTintBase::white, 0.5}));
    EXPECT_TRUE(label.apply(QStringLiteral("b"), 14, VuzeTint{VuzeTintBase::white, 0.5}));
}

} // namespace
} // namespace wrenfold
