#include "platform/ui/OffscreenRenderer.h"
#include "platform/ui/ScreenCoordinates.h"
#include "platform/ui/SymbolFont.h"
#include "platform/ui/UiFont.h"
#include "support/TempDir.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <thread>

namespace wrenfold::platform::ui {
namespace {

TEST(ScreenCoordinates, ConvertsBetweenScreenWindowServerAndQt) {
    // A 1440×900 primary display and a second display above it.
    const ScreenCoordinates coordinates(900);
    struct Case {
        Rect screen;
        Rect windowServer;
    };
    const Case cases[] = {
        {Rect(20, 0, 1400, 54), Rect(20, 846, 1400, 54)},      // a band at the bottom
        {Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 900)},        // the primary display itself
        {Rect(100, 900, 800, 600), Rect(100, -600, 800, 600)}, // a display above the primary
        {Rect(10, 60, -10, -20), Rect(0, 840, 10, 20)},        // a negative size reads as its area
    };
    for (const Case& c : cases) {
        EXPECT_EQ(coordinates.toWindowServer(c.screen), c.windowServer);
        EXPECT_EQ(coordinates.fromWindowServer(c.windowServer), c.screen.standardized());
        EXPECT_EQ(coordinates.fromQt(coordinates.toQt(c.screen)), c.screen.standardized());
    }
    EXPECT_EQ(coordinates.toWindowServer(Point{5, 10}), (Point{5, 890}));
    EXPECT_EQ(coordinates.toQt(Point{5, 10}), QPointF(5, 890));
    // Edges round, so abutting frames stay abutting.
    EXPECT_EQ(coordinates.toQtAligned(Rect(0.4, 0.6, 10.2, 10)), QRect(0, 889, 11, 10));
}

TEST(ScreenCoordinates, MapsATopDownLocalRectangleIntoItsViewOnScreen) {
    const Rect strip(20, 20, 1400, 54);
    const Rect chip(8, 5, 40, 44);
    const Rect onScreen = ScreenCoordinates::localToScreen(chip, strip);
    EXPECT_EQ(onScreen, Rect(28, 25, 40, 44));
    EXPECT_EQ(ScreenCoordinates::screenToLocal(onScreen, strip), chip);
}

class HalfFilled final : public QWidget {
public:
    HalfFilled() {
        setAttribute(Qt::WA_TranslucentBackground);
        resize(40, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(0, 0, 20, 20, Qt::red); }
};

TEST(OffscreenRenderer, KeepsTranslucencyAndWritesPng) {
    HalfFilled widget;
    const QImage image = OffscreenRenderer::render(widget, 2.0);
    ASSERT_EQ(image.size(), QSize(80, 40));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(70, 10).alpha(), 0);

    testing::TempDir dir;
    const QString path = QString::fromStdString((dir.path() / "widget.png").string());
    ASSERT_TRUE(OffscreenRenderer::writePng(image, path).has_value());
    EXPECT_EQ(QImage(path).pixelColor(10, 10), QColor(Qt::red));

    EXPECT_EQ(OffscreenRenderer::writePng(image, QStringLiteral("/nonexistent/dir/x.png")).error(),
              RenderError::writeFailed);
    EXPECT_EQ(OffscreenRenderer::render(QSize(0, 10), 1.0, [](QPainter&) {}).error(), RenderError::emptySize);
    const auto drawn =
        OffscreenRenderer::render(QSize(4, 4), 1.0, [](QPainter& p) { p.fillRect(0, 0, 2, 4, Qt::blue); });
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(drawn->pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(drawn->pixelColor(3, 0).alpha(), 0);
}

TEST(UiFont, IsTheBundledFaceSizedInPoints) {
    EXPECT_EQ(UiFont::family(), QStringLiteral("DejaVu Sans"));
    const QFont regular = UiFont::font(13);
    EXPECT_EQ(QFontInfo(regular).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(QFontInfo(regular).pixelSize(), 13);
    const QFont bold = UiFont::font(13, QFont::Bold);
    EXPECT_TRUE(QFontInfo(bold).bold());
    // The bold face is the bundled one too: wider than the regular face for the same text.
    EXPECT_GT(QFontMetricsF(bold).horizontalAdvance(QStringLiteral("Wrenfold")),
              QFontMetricsF(regular).horizontalAdvance(QStringLiteral("Wrenfold")));
}

// The X11 start loads the fonts on a thread of its own while the main thread goes on: what it loaded is the
// main thread's to draw with, the symbols included, also when the main thread reads the font database
// meanwhile.
TEST(UiFont, LoadedOnAnotherThreadIsWhatTheMainThreadDrawsWith) {
    std::thread loading([] {
        UiFont::load();
        loadSymbolFont();
    });
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    loading.join();
    EXPECT_EQ(UiFont::family(), QStringLiteral("DejaVu Sans"));
    UiFont::makeApplicationDefault();
    EXPECT_EQ(QGuiApplication::font().families().front(), QStringLiteral("DejaVu Sans"));
    EXPECT_GT(QGuiApplication::font().families().size(), 1); // the scripts DejaVu Sans lacks follow it
    EXPECT_EQ(QFontInfo(UiFont::font(13)).family(), QStringLiteral("DejaVu Sans"));
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        drawSymbol(painter, "trash", QRectF(0, 0, 24, 24), Qt::black);
    }
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = qAlpha(image.pixel(x, y)) > 0;
    EXPECT_TRUE(drawn);
}

} // namespace
} // namespace wrenfold::platform::ui
