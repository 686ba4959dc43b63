#include "appearance/AppearanceOverrides.h"
#include "appearance/GlassLook.h"
#include "appearance/GlassPlatformBridge.h"
#include "appearance/ThemePainting.h"
#include "appearance/ViewEnvironment.h"
#include "appearance/VuzeGlassBackdrop.h"
#include "appearance/VuzeGlassRim.h"
#include "appearance/VuzePanelBackdrop.h"
#include "appearance/VuzeTaskbarLiquidGlassBackgroundView.h"

#include <QCoreApplication>
#include <QPaintEngine>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace wrenfold {
namespace {

using Kind = VuzeGlassBackdrop::Body::Kind;
using Variables = platform::Environment::Variables;

GlassLook lookWith(Variables variables, bool systemGlass, bool variants) {
    const GlassPlatformBridge bridge =
        systemGlass ? GlassPlatformBridge(std::nullopt, GlassPlatformBridge::GlassEffectView{variants, true})
                    : GlassPlatformBridge();
    return GlassLook::make(platform::Environment(std::move(variables)), bridge);
}

QImage rendered(QWidget& widget) {
    return widget.grab().toImage();
}

TEST(VuzeGlassBackdrop, ChoosesGlassOnlyWhereTheSystemHasIt) {
    const VuzeGlassBackdrop glass{VuzePanelMaterial::popover, true, 16, 1.25, false, true};
    // This platform: the material, whatever the panel asks for, with its saturation.
    const VuzeGlassBackdrop::Body here = glass.body(lookWith({}, false, false));
    EXPECT_EQ(here.kind, Kind::material);
    EXPECT_EQ(here.saturationEffect, 1.25);
    VuzeGlassBackdrop plain = glass;
    plain.saturation = 1;
    EXPECT_EQ(plain.body(lookWith({}, false, false)).saturationEffect, std::nullopt);

    EXPECT_EQ(glass.body(lookWith({}, true, false)).kind, Kind::liquidGlassPlate);
    EXPECT_EQ(glass.body(lookWith({{"VUZE_LIQUID_GLASS_SYSTEM_VARIANT", "off"}}, true, true)).kind,
              Kind::liquidGlassPlate);

    const VuzeGlassBackdrop::Body tuned = glass.body(lookWith({}, true, true));
    EXPECT_EQ(tuned, (VuzeGlassBackdrop::Body{Kind::systemVariantPlate, 3, true, true, std::nullopt}));
    const VuzeGlassBackdrop::Body other =
        glass.body(lookWith({{"VUZE_LIQUID_GLASS_SYSTEM_VARIANT", "5"}}, true, true));
    EXPECT_EQ(other, (VuzeGlassBackdrop::Body{Kind::systemVariantPlate, 5, false, false, std::nullopt}));
    const VuzeGlassBackdrop::Body noRefraction =
        glass.body(lookWith({{"VUZE_LIQUID_GLASS_VUZE_REFRACTION", "0"}}, true, true));
    EXPECT_FALSE(noRefraction.matchesVuzeRefraction);
    EXPECT_TRUE(noRefraction.usesDiagonalHighlight);

    VuzeGlassBackdrop material = glass;
    material.usesLiquidGlass = false;
    EXPECT_EQ(material.body(lookWith({}, true, true)).kind, Kind::material);
}

struct BackdropFixture : ::testing::Test {
    std::vector<std::string> printed;
    static VuzePanelBackdrop::Context context(const AppearanceOverrides& overrides, const GlassLook& look,
                                              std::vector<std::string>& printed) {
        return {overrides, look, [&printed](const std::string& line) { printed.push_back(line); }};
    }
};

TEST_F(BackdropFixture, BuildsFromTheThemeAndOverridesAndReportsWhenShown) {
    const AppearanceOverrides overrides(platform::Environment(
        Variables{{"VUZE_PANEL_THICKNESS", "1"}, {"VUZE_PANEL_SATURATION", "candidate"}}));
    const GlassLook look = lookWith({}, false, false);
    EXPECT_TRUE(VuzePanelBackdrop::makeBackdrop(VuzeThemeTokens::light(), overrides, 16, true, true)
                    .thicknessEnabled);
    // The dark set has no inner highlight or shadow to thicken.
    const VuzeGlassBackdrop dark =
        VuzePanelBackdrop::makeBackdrop(VuzeThemeTokens::dark(), overrides, 16, true, true);
    EXPECT_FALSE(dark.thicknessEnabled);
    EXPECT_EQ(dark.saturation, 1.0);

    VuzePanelBackdrop backdrop(context(overrides, look, printed));
    backdrop.resize(200, 54);
    backdrop.configure(VuzeThemeTokens::light(), ColorScheme::light, 16, true, true);
    EXPECT_TRUE(backdrop.isPaddedAndClipped());
    backdrop.show();
    const std::vector<std::string> expected{
        "[glass] enabled but macOS < 26; using NSVisualEffectView",
        "[panel] VUZE_PANEL_SATURATION=\"candidate\" → 实际生效 1.25",
        "[panel] VUZE_PANEL_THICKNESS=\"1\" → 厚度层开",
    };
    EXPECT_EQ(printed, expected);

    const QImage image = rendered(backdrop);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0); // clipped to the rounded frame
    EXPECT_GT(image.pixelColor(100, 27).alpha(), 150);
}

TEST_F(BackdropFixture, SystemGlassWithAVariantIsNeitherPaddedNorClippedAndAnOffSwitchSilencesTheGlassLine) {
    const AppearanceOverrides overrides{platform::Environment()};
    const GlassLook look = lookWith({}, true, true);
    VuzePanelBackdrop backdrop(context(overrides, look, printed));
    backdrop.configure(VuzeThemeTokens::dark(), ColorScheme::dark, 16, true, true);
    EXPECT_FALSE(backdrop.isPaddedAndClipped());
    EXPECT_EQ(backdrop.body().kind, Kind::systemVariantPlate);

    const GlassLook off = lookWith({{"VUZE_LIQUID_GLASS", "0"}}, false, false);
    VuzePanelBackdrop silent(context(overrides, off, printed));
    silent.configure(VuzeThemeTokens::dark(), ColorScheme::dark, 16, false, false);
    silent.show();
    EXPECT_TRUE(printed.empty());
}

TEST_F(BackdropFixture, RepaintsOnlyWhenWhatItDrawsChanged) {
    const AppearanceOverrides overrides{platform::Environment()};
    const GlassLook look = lookWith({}, false, false);
    VuzePanelBackdrop backdrop(context(overrides, look, printed));
    backdrop.resize(200, 54);
    backdrop.configure(VuzeThemeTokens::light(), ColorScheme::light, 16, false, true);
    backdrop.show();
    int paints = 0;
    struct PaintCounter : QObject {
        int& paints;
        explicit PaintCounter(int& p) : paints(p) {}
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter(paints);
    backdrop.installEventFilter(&counter);
    const auto painted = [&] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return std::exchange(paints, 0) > 0;
    };
    painted();
    backdrop.configure(VuzeThemeTokens::light(), ColorScheme::light, 16, false, true);
    EXPECT_FALSE(painted());
    backdrop.configure(VuzeThemeTokens::dark(), ColorScheme::dark, 16, false, true);
    EXPECT_TRUE(painted());
    backdrop.configure(VuzeThemeTokens::dark(), ColorScheme::dark, 12, false, true);
    EXPECT_TRUE(painted());
}

// Records whether a paint set a clip path, as the rounded frame's clip does.
struct ClipRecordingDevice : QPaintDevice {
    struct Engine : QPaintEngine {
        bool clipped = false;
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& changed) override {
            clipped = clipped || (changed.state() & DirtyClipPath);
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        Type type() const override { return User; }
    };
    mutable Engine engine;
    QSize size;
    explicit ClipRecordingDevice(QSize s) : size(s) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return size.width();
        case PdmHeight:
            return size.height();
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 1;
        }
    }
};

// A repaint between the rounded corners fills without the frame's clip and draws the pixels a whole paint
// draws there; one that reaches a corner is clipped as before.
TEST_F(BackdropFixture, ARepaintBetweenTheCornersDrawsTheWholePaintsPixelsWithoutTheClip) {
    const AppearanceOverrides overrides{platform::Environment()};
    const GlassLook look = lookWith({}, false, false);
    VuzePanelBackdrop backdrop(context(overrides, look, printed));
    backdrop.resize(400, 54);
    backdrop.configure(VuzeThemeTokens::light(), ColorScheme::light, 16, true, true);
    ASSERT_TRUE(backdrop.isPaddedAndClipped());
    ASSERT_EQ(backdrop.body().kind, Kind::material);
    const auto drawn = [&backdrop](const QRegion& area) {
        QImage image(backdrop.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        backdrop.render(&image, area.boundingRect().topLeft(), area, QWidget::RenderFlags());
        return image;
    };
    const QImage whole = drawn(QRegion(backdrop.rect()));
    const struct {
        const char* what;
        QRegion area;
        bool clipped;
    } cases[] = {
        {"a chip's span", QRegion(120, 0, 80, 54), false},
        {"two spans", QRegion(40, 0, 30, 54) + QRegion(300, 0, 50, 54), false},
        {"beside the leading corner", QRegion(18, 0, 40, 54), false},
        {"over the leading corner", QRegion(0, 0, 60, 54), true},
        {"over the trailing corner", QRegion(350, 0, 50, 54), true},
    };
    for (const auto& c : cases) {
        const QImage part = drawn(c.area);
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb expected = c.area.contains(QPoint(x, y)) ? whole.pixel(x, y) : 0;
                ASSERT_EQ(part.pixel(x, y), expected) << c.what << " at " << x << "," << y;
            }
        }
        ClipRecordingDevice device(backdrop.size());
        backdrop.render(&device, c.area.boundingRect().topLeft(), c.area, QWidget::RenderFlags());
        EXPECT_EQ(device.engine.clipped, c.clipped) << c.what;
    }
}

TEST(VuzeTaskbarLiquidGlassBackgroundView, LayersFollowTheConfigurationAndTheScheme) {
    VuzeLiquidGlassConfiguration configuration;
    VuzeTaskbarLiquidGlassBackgroundView view(QRect(0, 0, 300, 54), configuration, 12, ColorScheme::dark);
    EXPECT_TRUE(view.materialLayer().hidden);
    EXPECT_TRUE(view.dimmingLayer().hidden);
    EXPECT_FALSE(view.liveBackdropLayer().hidden);
    EXPECT_NEAR(view.liveBackdropLayer().colour.alphaF(), 3.0 / 255 * 0.70, 0.005);
    EXPECT_NEAR(view.plateColour().alphaF(), 0.001, 0.001);

    configuration.backgroundMaterialOpacity = 0.3;
    configuration.dimmingOpacity = 0.2;
    view.applyConfiguration(configuration, 12);
    EXPECT_FALSE(view.materialLayer().hidden);
    EXPECT_FALSE(view.dimmingLayer().hidden);
    EXPECT_EQ(view.dimmingLayer().colour.rgb(), QColor(Qt::black).rgb());
    EXPECT_NEAR(view.dimmingLayer().colour.alphaF(), 0.2, 0.005);

    const int restyles = view.restyleCount();
    view.applyConfiguration(configuration, 12);
    EXPECT_EQ(view.restyleCount(), restyles);
    view.setColorScheme(ColorScheme::light);
    EXPECT_EQ(view.dimmingLayer().colour.rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(view.dimmingLayer().colour.alphaF(), 0.2, 0.005);
    EXPECT_EQ(view.restyleCount(), restyles);
    view.applyConfiguration(configuration, 14);
    EXPECT_EQ(view.plateCornerRadius(), 14);
    EXPECT_EQ(view.restyleCount(), restyles + 1);
}

TEST(VuzeTaskbarLiquidGlassBackgroundView, NeverTakesThePointer) {
    QWidget window;
    window.resize(300, 54);
    new VuzeTaskbarLiquidGlassBackgroundView(QRect(0, 0, 300, 54), {}, 12, ColorScheme::light, &window);
    EXPECT_EQ(window.childAt(150, 27), nullptr);
}

TEST(VuzeGlassRim, CornerGradientsReachByTheSpreadAndShapeTheRim) {
    VuzeLiquidGlassConfiguration configuration;
    EXPECT_DOUBLE_EQ(VuzeGlassRim::cornerGradientRadius(16, configuration), 35.2);
    configuration.borderCornerSpread = 0.5;
    EXPECT_DOUBLE_EQ(VuzeGlassRim::cornerGradientRadius(16, configuration), 8);

    configuration.borderLineWidth = 2;
    configuration.borderCornerSpread = 2.2;
    VuzeGlassRim rim(16, configuration);
    rim.resize(300, 60);
    const QImage image = rendered(rim);
    const int nearTopLeading = image.pixelColor(24, 0).alpha();
    const int nearTopTrailing = image.pixelColor(275, 0).alpha();
    const int midEdge = image.pixelColor(150, 0).alpha();
    EXPECT_GT(nearTopLeading, midEdge);
    EXPECT_GT(midEdge, nearTopTrailing);
    EXPECT_EQ(image.pixelColor(150, 30).alpha(), 0);

    // A part repainted alone, as the rim over one chip is, draws what the whole rim draws there: across a
    // corner's gradient, along an edge and in the middle.
    for (const QRect part : {QRect(10, 0, 40, 60), QRect(140, 40, 30, 20), QRect(251, 5, 49, 55)}) {
        const QImage alone = rim.grab(part).toImage();
        int differing = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                differing += alone.pixel(x, y) != image.pixel(part.x() + x, part.y() + y);
        EXPECT_EQ(differing, 0) << part.x() << "," << part.y();
    }
}

TEST(VuzeGlassRim, KeptRimFollowsANewSizeAndNewCorners) {
    VuzeLiquidGlassConfiguration configuration;
    configuration.borderLineWidth = 2;
    const auto sameAsFresh = [&](VuzeGlassRim& kept, const char* what) {
        VuzeGlassRim fresh(kept.cornerRadius(), configuration);
        fresh.resize(kept.size());
        EXPECT_EQ(rendered(kept), rendered(fresh)) << what;
        const QRect part(kept.width() - 40, 0, 40, kept.height());
        EXPECT_EQ(kept.grab(part).toImage(), fresh.grab(part).toImage()) << what;
    };
    VuzeGlassRim rim(16, configuration);
    rim.resize(300, 60);
    sameAsFresh(rim, "first paint");
    rim.resize(420, 60); // the strip grew by a chip: the trailing corners moved
    sameAsFresh(rim, "wider");
    rim.setCornerRadius(24);
    sameAsFresh(rim, "new corners");
}

// A panel moving to a new width resizes the rim at every frame: the rim keeps its leading part and draws
// again only its trailing corners, with the pixels a rim drawn anew at that width has, growing and shrinking;
// a width where the corners' reaches meet or a new height is drawn whole.
TEST(VuzeGlassRim, ANewWidthDrawsWhatANewRimDrawsAndOnlyItsTrailingCornersAgain) {
    VuzeLiquidGlassConfiguration configuration;
    configuration.borderLineWidth = 2;
    VuzeGlassRim rim(16, configuration);
    const auto sameAsNew = [&](int width, int height) {
        rim.resize(width, height);
        VuzeGlassRim fresh(rim.cornerRadius(), configuration);
        fresh.resize(rim.size());
        return rendered(rim) == rendered(fresh);
    };
    ASSERT_TRUE(sameAsNew(300, 54));
    for (const int width : {303, 307, 400, 613, 301, 180, 97, 300})
        EXPECT_TRUE(sameAsNew(width, 54)) << width;
    EXPECT_EQ(rim.wholeDrawings(), 1);

    EXPECT_TRUE(sameAsNew(60, 54));
    EXPECT_TRUE(sameAsNew(300, 54));
    EXPECT_TRUE(sameAsNew(300, 40));
    EXPECT_EQ(rim.wholeDrawings(), 4);
}

// Only the rim's runs along the edges are kept between paints, yet it draws its lines whole: down both sides
// in every row, along the top and bottom edges in every column between the corners, nothing inside.
TEST(VuzeGlassRim, KeepsOnlyItsEdgesAndDrawsThemWholeAtEveryScale) {
    VuzeLiquidGlassConfiguration configuration;
    configuration.borderCornerCut = 0.5; // the cut corners stay lit, so every column of an edge shows
    for (const double scale : {1.0, 2.0, 1.5}) {
        VuzeGlassRim rim(16, configuration);
        rim.resize(1000, 54);
        QImage image(rim.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        rim.render(&image);
        const auto lit = [&](int x, int y) { return image.pixelColor(x, y).alpha() > 0; };
        const auto litIn = [&](int x, int y, int span) {
            for (int i = 0; i < span; ++i)
                if (lit(x, y + i) || lit(x + i, y))
                    return true;
            return false;
        };
        const int width = image.width(), height = image.height(),
                  edge = static_cast<int>(std::ceil(2 * scale));
        int gaps = 0, inside = 0;
        for (int y = static_cast<int>(16 * scale); y < height - 16 * scale; ++y)
            gaps += !litIn(0, y, edge) + !litIn(width - edge, y, edge);
        for (int x = static_cast<int>(16 * scale); x < width - 16 * scale; ++x) {
            gaps += !litIn(x, 0, edge) + !litIn(x, height - edge, edge);
            for (int y = 2 * edge; y < height - 2 * edge; ++y)
                inside += lit(x, y);
        }
        EXPECT_EQ(gaps, 0) << scale;
        EXPECT_EQ(inside, 0) << scale;
        EXPECT_LT(rim.keptBytes(), static_cast<std::size_t>(image.sizeInBytes()) / 4) << scale;
    }
}

TEST(ThemePainting, TintsGradientsAndTheInnerEdge) {
    EXPECT_EQ(tintColor({VuzeTintBase::black, 0.5}), QColor::fromRgbF(0, 0, 0, 0.5f));
    const QLinearGradient rim = chipPillRimGradient(VuzeThemeTokens::light(), QRectF(0, 10, 40, 20), 1);
    EXPECT_EQ(rim.start().y(), 10);
    EXPECT_EQ(rim.finalStop().y(), 30);
    EXPECT_NEAR(rim.stops().front().second.alphaF(), 0.7, 0.005);

    QImage canvas(200, 60, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        paintPanelInnerEdgeOverlay(painter, VuzeThemeTokens::light(), QRectF(0, 0, 200, 60), 16);
    }
    EXPECT_GT(canvas.pixelColor(100, 1).alpha(), 0); // the highlight along the top
    EXPECT_GT(canvas.pixelColor(100, 1).red(), 200);
    EXPECT_EQ(canvas.pixelColor(100, 30).alpha(), 0); // nothing in the middle
    EXPECT_LT(canvas.pixelColor(100, 58).red(), 50);  // the shadow along the bottom is dark
}

TEST(VuzeShadowEffect, LeavesTheShadowOutInADragCarrierSnapshot) {
    QWidget parent;
    parent.resize(100, 100);
    parent.setAutoFillBackground(true);
    parent.setPalette(QPalette(Qt::white));
    auto* chip = new QWidget(&parent);
    chip->setGeometry(30, 30, 40, 40);
    chip->setAutoFillBackground(true);
    chip->setPalette(QPalette(Qt::blue));
    chip->setGraphicsEffect(new VuzeShadowEffect({{VuzeTintBase::black, 1}, 1, 12}, *chip));

    EXPECT_LT(rendered(parent).pixelColor(50, 78).lightness(), 128);
    setViewEnvironment(parent, ViewEnvironmentKey::dragCarrierSnapshot, true);
    EXPECT_TRUE(viewEnvironment(chip, ViewEnvironmentKey::dragCarrierSnapshot));
    EXPECT_FALSE(viewEnvironment(chip, ViewEnvironmentKey::chipPillUsesGlass));
    EXPECT_EQ(rendered(parent).pixelColor(50, 78), QColor(Qt::white));
}

} // namespace
} // namespace wrenfold
