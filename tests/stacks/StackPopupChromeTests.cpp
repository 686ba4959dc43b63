#include "stacks/StackPopupArrowModel.h"
#include "stacks/StackPopupBackdrop.h"
#include "stacks/StackPopupChrome.h"

#include "support/PixelAssertions.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace wrenfold {
namespace {

using platform::Size;

// A grid of plain cells as tall as `rows` rows of `cell`.
QWidget* makeGrid(const StackPlateMetrics& plate, int columns, int rows) {
    auto* grid = new QWidget;
    grid->setFixedSize(static_cast<int>(columns * plate.cell.cellWidth),
                       static_cast<int>(rows * plate.cell.cellHeight));
    return grid;
}

TEST(StackPopupChrome, TheFramesOfTheStackAndDrawerPlates) {
    struct Case {
        const char* name;
        const StackPlateMetrics& plate;
        StackGridLayout::Result layout;
        bool note;
        Size content;
        QRectF scrollView;
    };
    const auto& stack = StackPlateMetrics::stack();
    const auto& drawer = StackPlateMetrics::drawer();
    const std::vector<Case> cases{
        {"four by two", stack, {4, 2, false}, false, {546, 300}, {17, 32, 512, 256}},
        {"with a note", stack, {4, 2, false}, true, {546, 336}, {17, 68, 512, 256}},
        // The scroll view's last 14 points are the scroller's gutter.
        {"scrolling", stack, {4, 3, true}, false, {546, 428}, {17, 32, 526, 384}},
        // The drawer's grid starts 4 points under its separator and scrolls down to the plate's edge.
        {"drawer", drawer, {5, 3, true}, false, {619, 374}, {20, 61.5, 598.5, 312.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StackPopupChrome::contentSize(c.plate, c.layout, c.note), c.content);
        StackPopupChrome chrome(makeGrid(c.plate, c.layout.columns, 6), c.plate,
                                StackPopupAppearance::followsAppearance, ColorScheme::light);
        chrome.setHeader(
            {.title = "Downloads", .note = c.note ? std::optional<std::string>("Note") : std::nullopt});
        chrome.setLayout(c.layout);
        EXPECT_EQ(chrome.scrollViewRect(), c.scrollView);
        EXPECT_EQ(chrome.titleRect().center().y(), c.plate.titleCenterY);
        EXPECT_EQ(chrome.titleRect().width(), c.content.width - 88);
        EXPECT_EQ(chrome.noteRect(),
                  c.note ? QRectF(c.plate.sidePadding, 32, c.content.width - 34, 36) : QRectF());
        EXPECT_EQ(chrome.separatorRect().isEmpty(), !c.plate.hasSeparator);
    }
    // The drawer is dark whatever the system's appearance.
    StackPopupChrome dark(makeGrid(drawer, 5, 3), drawer, StackPopupAppearance::alwaysDark,
                          ColorScheme::light);
    EXPECT_EQ(dark.effectiveScheme(), ColorScheme::dark);
}

TEST(StackPopupChrome, ReportsANewPlateSizeOnlyWhenItChanges) {
    const auto& plate = StackPlateMetrics::stack();
    StackPopupChrome chrome(makeGrid(plate, 4, 2), plate, StackPopupAppearance::followsAppearance,
                            ColorScheme::light);
    std::vector<Size> reported;
    chrome.onContentSizeChange = [&](Size size) { reported.push_back(size); };
    chrome.setHeader({.title = "Downloads", .note = std::nullopt, .showsBack = false});
    chrome.setLayout({4, 2, false});
    EXPECT_EQ(chrome.size(), QSize(546, 300));
    reported.clear();
    chrome.setLayout({4, 2, false});
    chrome.setHeader({.title = "Documents", .note = std::nullopt, .showsBack = false});
    EXPECT_TRUE(reported.empty());
    chrome.setHeader({.title = "Documents", .note = "Can’t read this folder", .showsBack = false});
    chrome.setLayout({4, 3, false});
    EXPECT_EQ(reported, (std::vector<Size>{{546, 336}, {546, 464}}));
}

TEST(StackPopupChrome, TheBackButtonTheWheelAndTheScrollReset) {
    const auto& plate = StackPlateMetrics::stack();
    auto* grid = makeGrid(plate, 4, 6);
    // On its plate, which owns it and hands it the pop-up's arrow model.
    StackPopupBackdrop backdrop(nullptr, ColorScheme::light);
    auto& chrome =
        *new StackPopupChrome(grid, plate, StackPopupAppearance::followsAppearance, ColorScheme::light);
    backdrop.setContent(&chrome);
    chrome.setHeader({.title = "Downloads", .note = std::nullopt, .showsBack = false});
    chrome.setLayout({4, 3, true});
    int backs = 0;
    chrome.onBack = [&] { ++backs; };
    const auto click = [&](QPointF at) {
        QWidget* target = chrome.childAt(at.toPoint());
        const QPointF local = target ? target->mapFrom(&chrome, at) : at;
        QMouseEvent release(QEvent::MouseButtonRelease, local, chrome.mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target ? target : &chrome, &release);
    };
    // Without a back button the header's corner takes no click.
    EXPECT_TRUE(chrome.backButtonArea().isEmpty());
    click({20, 17});
    EXPECT_EQ(backs, 0);
    chrome.setHeader({.title = "Sub", .note = std::nullopt, .showsBack = true});
    EXPECT_EQ(chrome.backButtonArea(), QRectF(0, 0, 42.5, 35));
    EXPECT_EQ(chrome.backGlyphRect(), QRectF(15.5, 7, 21, 22));
    click({3, 3}); // the whole area, not only the glyph
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(chrome.childAt(20, 17)->toolTip().toStdString(), "Back");

    // The wheel scrolls the rows shown, no further than the last row; a new scroll generation shows the top.
    QWidget* viewport = grid->parentWidget();
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(0, -1000), QPoint(0, -1000), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
    EXPECT_EQ(chrome.scrollOffset(), 3 * 128);
    EXPECT_EQ(grid->y(), -3 * 128);
    backdrop.arrow().setOffsetFromCenter(20);
    EXPECT_EQ(chrome.scrollOffset(), 3 * 128); // moving the arrow keeps the scroll
    backdrop.arrow().resetScroll();
    EXPECT_EQ(chrome.scrollOffset(), 0);
    EXPECT_EQ(grid->y(), 0);
}

TEST(StackPopupChrome, DrawsTheTitleAndBackButtonInTheSchemesColours) {
    const auto& plate = StackPlateMetrics::stack();
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        StackPopupChrome chrome(makeGrid(plate, 4, 1), plate, StackPopupAppearance::followsAppearance,
                                scheme);
        chrome.setHeader({.title = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
                          .note = "Can’t read this folder",
                          .showsBack = true});
        chrome.setLayout({4, 1, false});
        const bool dark = scheme == ColorScheme::dark;
        QImage image(chrome.size(), QImage::Format_ARGB32);
        image.fill(dark ? QColor(40, 40, 40) : QColor(245, 245, 245));
        chrome.render(&image);
        // The back box is filled with the back tint (black 8 % / white 60/255) over the plate.
        const QColor fill = image.pixelColor(18, 10);
        EXPECT_TRUE(dark ? testing::near(fill, {91, 91, 91, 255}, 6)
                         : testing::near(fill, {225, 225, 225, 255}, 6));
        // A long title is cut to the header's width: nothing is drawn within 44 points of the sides.
        const auto inked = [&](int x0, int x1, int y0, int y1, QColor plateColour) {
            int count = 0;
            for (int x = x0; x < x1; ++x)
                for (int y = y0; y < y1; ++y)
                    count += image.pixelColor(x, y) != plateColour;
            return count;
        };
        const QColor plateColour = dark ? QColor(40, 40, 40) : QColor(245, 245, 245);
        EXPECT_EQ(inked(image.width() - 43, image.width(), 0, 32, plateColour), 0);
        EXPECT_GT(inked(44, image.width() - 44, 10, 26, plateColour), 100);
        // The title's ink is the text tint: nearly black, or nearly white.
        int darkest = 255;
        int lightest = 0;
        for (int x = 44; x < image.width() - 44; ++x) {
            darkest = std::min(darkest, image.pixelColor(x, 18).lightness());
            lightest = std::max(lightest, image.pixelColor(x, 18).lightness());
        }
        if (dark)
            EXPECT_GT(lightest, 200);
        else
            EXPECT_LT(darkest, 60);
        // The note sits in its row between the header and the grid.
        EXPECT_GT(inked(17, image.width() - 17, 32, 68, plateColour), 50);
    }
}

// A note too long for its row keeps to two lines, shrunk and then cut, and leaves the grid's rows alone.
TEST(StackPopupChrome, ALongNoteKeepsToTwoLines) {
    const auto& plate = StackPlateMetrics::stack();
    StackPopupChrome chrome(makeGrid(plate, 3, 1), plate, StackPopupAppearance::followsAppearance,
                            ColorScheme::light);
    std::string note;
    for (int i = 0; i < 30; ++i)
        note += "unreadable ";
    chrome.setHeader({.title = "Downloads", .note = note, .showsBack = false});
    chrome.setLayout({3, 1, false});
    QImage image(chrome.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    chrome.render(&image);
    // Ink per pixel row of the note's box and of the grid under it.
    const auto inkedRows = [&](int top, int bottom) {
        std::vector<bool> rows;
        for (int y = top; y < bottom; ++y) {
            bool inked = false;
            for (int x = 0; x < image.width() && !inked; ++x)
                inked = image.pixelColor(x, y).lightness() < 200;
            rows.push_back(inked);
        }
        return rows;
    };
    const auto noteRows = inkedRows(32, 68);
    int lines = 0;
    for (std::size_t y = 0; y < noteRows.size(); ++y)
        lines += noteRows[y] && (y == 0 || !noteRows[y - 1]);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(std::ranges::count(inkedRows(68, image.height()), true), 0);
}

} // namespace
} // namespace wrenfold
