#include "appearance/VuzeThemeTokens.h"
#include "platform/ui/OffscreenRenderer.h"
#include "support/TestPlatform.h"
#include "trash/GridPopupContent.h"
#include "trash/GridPopupView.h"
#include "trash/TrashChips.h"

#include <QApplication>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <gtest/gtest.h>

#include <tuple>

namespace wrenfold {
namespace {

using CellKind = GridPopupCell::Kind;
const StackGridLayout::Limits kLimits{.maxColumns = 7, .nominalRows = 5, .fitRows = 5, .fitRowsWithNote = 4};

std::vector<CellKind> kinds(const GridPopupContent& content) {
    std::vector<CellKind> out;
    for (const auto& cell : content.cells)
        out.push_back(cell.kind);
    return out;
}

TEST(TrashPopupContentTests, notesAndActionCellsFollowTheListingAndStatus) {
    struct Case {
        TrashListing listing;
        FinderAutomationStatus status;
        std::optional<std::string> note;
        std::vector<CellKind> cells;
    };
    std::vector<TrashItem> items;
    for (int i = 0; i < 200; ++i)
        items.push_back({"file:///t/f" + std::to_string(i), "f" + std::to_string(i), false});
    const auto granted = FinderAutomationStatus::granted;
    const std::vector<Case> cases{
        {TrashListing::loading(), granted, "Reading Trash…", {CellKind::openInFinder, CellKind::emptyTrash}},
        {TrashListing::unavailable(),
         FinderAutomationStatus::denied,
         "Allow Files automation to see what’s in the Trash",
         {CellKind::openInFinder}},
        {TrashListing::loaded({}, 0),
         granted,
         "Trash is empty",
         {CellKind::openInFinder, CellKind::emptyTrash}},
    };
    for (const auto& c : cases) {
        const auto content = GridPopupContent::trash(c.listing, c.status, kLimits);
        EXPECT_EQ(content.title, "Trash");
        EXPECT_EQ(content.note, c.note);
        EXPECT_EQ(kinds(content), c.cells);
        EXPECT_EQ(content.layout,
                  StackGridLayout::layoutWithNote(static_cast<int>(c.cells.size()), kLimits, true));
    }
    const auto full = GridPopupContent::trash(TrashListing::loaded(items, 50), granted, kLimits);
    EXPECT_EQ(full.note, "Open in Files to see the rest");
    EXPECT_EQ(full.cells.size(), 202u);
    EXPECT_TRUE(full.layout.scrolls);
}

TEST(TrashPopupContentTests, itemKindsPickTheirSymbol) {
    const std::vector<std::tuple<std::string, bool, std::string>> cases{
        {"file:///t/Tool.app/", true, "app.fill"},
        {"file:///t/Dir/", true, "folder.fill"},
        {"file:///t/a.txt", false, "doc.fill"},
    };
    for (const auto& [location, isDirectory, symbol] : cases)
        EXPECT_EQ((GridPopupCell{.kind = CellKind::item, .location = location, .isDirectory = isDirectory})
                      .symbol(),
                  symbol)
            << location;
}

TEST(ShelfPopupContentTests, emptyShelfHasThreeColumnsNoRowsAndTheDragNote) {
    const auto empty = GridPopupContent::shelf({}, kLimits);
    EXPECT_EQ(empty.title, "Shelf");
    EXPECT_EQ(empty.note, "Drag files here to park them");
    EXPECT_EQ(empty.layout, (StackGridLayout::Result{3, 0, false}));

    FolderContentsLoader::Entry hidden;
    hidden.url = "/locked/file";
    hidden.name = "file";
    hidden.isAccessible = false;
    const auto content = GridPopupContent::shelf({hidden}, kLimits);
    ASSERT_TRUE(content.note);
    EXPECT_TRUE(content.note->starts_with("Some items can’t be accessed."));
    EXPECT_EQ(content.cells.front().symbol(), "doc.fill");
}

// A readable shelf item is dragged out as its file; an unreadable one, a Trash item and the action cells
// carry nothing.
TEST(GridPopupViewTests, onlyReadableShelfItemsAreDraggedOutAsTheirFile) {
    testing::TestPlatform platform;
    GridPopupView view({}, ColorScheme::light, platform.scheduler, platform.clock);
    FolderContentsLoader::Entry readable;
    readable.url = "/home/u/a b.txt";
    readable.name = "a b.txt";
    FolderContentsLoader::Entry locked = readable;
    locked.url = "/locked/file";
    locked.isAccessible = false;
    view.setContent(GridPopupContent::shelf({readable, locked}, kLimits));
    const auto carried = view.dragData(0);
    ASSERT_NE(carried, nullptr);
    EXPECT_TRUE(carried->hasFormat(QStringLiteral("text/uri-list")));
    EXPECT_EQ(carried->urls(), QList<QUrl>{QUrl(QStringLiteral("file:///home/u/a%20b.txt"))});
    EXPECT_EQ(view.dragData(1), nullptr);
    EXPECT_EQ(view.dragData(2), nullptr);

    view.setContent(GridPopupContent::trash(TrashListing::loaded({{"file:///t/f", "f", false}}, 0),
                                            FinderAutomationStatus::granted, kLimits));
    ASSERT_EQ(view.content().cells.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(view.dragData(i), nullptr) << i;
}

// "Empty Trash…" shows the full Trash as the chip draws it, in the light look on a dark pop-up too, made once
// for each pixel size.
TEST(GridPopupViewTests, emptyTrashCellShowsTheChipsFullTrash) {
    const QImage& sharp = trashFullImage(100, 2);
    EXPECT_EQ(sharp.size(), QSize(200, 200));
    EXPECT_EQ(sharp.devicePixelRatio(), 2);
    EXPECT_EQ(&trashFullImage(100, 2), &sharp);
    EXPECT_EQ(trashFullImage(100, 1.257).size(), QSize(126, 126));
    EXPECT_EQ(trashFullImage(100, 0.001).size(), QSize(1, 1));

    testing::TestPlatform platform;
    GridPopupView view({}, ColorScheme::dark, platform.scheduler, platform.clock);
    view.setContent(
        GridPopupContent::trash(TrashListing::loaded({}, 0), FinderAutomationStatus::granted, kLimits));
    ASSERT_EQ(view.content().cells.back().kind, CellKind::emptyTrash);
    const QImage shown = platform::ui::OffscreenRenderer::render(view, 2);
    const auto& cell = StackPlateMetrics::stack().cell;
    const QRectF frame = view.content().cellFrame(view.content().cells.size() - 1);
    const QPointF icon(frame.left() + (cell.cellWidth - cell.iconSize) / 2, frame.top() + cell.iconTop);
    // The tile's pale edge, left of the can, and the can's grey at the tile's centre, as in the chip's art.
    for (const QPointF at : {QPointF(12, 50), QPointF(50, 50)}) {
        const QPoint pixel = ((icon + at) * 2).toPoint();
        const QColor expected = sharp.pixelColor((at * 2).toPoint());
        const QColor got = shown.pixelColor(pixel);
        EXPECT_NEAR(got.lightness(), expected.lightness(), 6) << at.x();
        EXPECT_NEAR(got.alpha(), expected.alpha(), 6) << at.x();
    }
    EXPECT_GT(sharp.pixelColor(24, 100).lightness(), 220);
}

TEST(TrashChipTests, menusAndTooltip) {
    EXPECT_EQ(trashChipMenu(TrashMenuPlan::items(FinderAutomationStatus::denied, false), {}, {}).titles(),
              std::vector<std::string>{"Open Trash"});
    const auto emptying = trashChipMenu(TrashMenuPlan::items(FinderAutomationStatus::granted, true), {}, {});
    EXPECT_EQ(emptying.titles(), (std::vector<std::string>{"Open Trash", "Empty Trash…"}));
    EXPECT_FALSE(emptying.item("Empty Trash…")->isEnabled);

    EXPECT_EQ(shelfChipMenu(0, {}, {}, {}).titles(),
              (std::vector<std::string>{"Open Shelf", "---", "Add Folder…"}));
    EXPECT_EQ(shelfChipMenu(3, {}, {}, {}).titles(),
              (std::vector<std::string>{"Open Shelf", "Clear Shelf", "---", "Add Folder…"}));
}

// The chip's pixels: the full and empty Trash differ, and the tray is drawn inside its 32.5-point tile.
TEST(TrashChipTests, chipsDrawInTheirSlot) {
    const auto render = [](auto paint) {
        QImage image(40, 54, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(painter, QRectF(0, 0, 40, 54));
        return image;
    };
    const auto empty = render([](QPainter& p, const QRectF& slot) { paintTrashChip(p, slot, {}, 1); });
    const auto full =
        render([](QPainter& p, const QRectF& slot) { paintTrashChip(p, slot, {.isFull = true}, 1); });
    EXPECT_NE(empty, full);
    EXPECT_EQ(qAlpha(empty.pixel(20, 2)), 0) << "the 40-point icon leaves the slot's top free";
    EXPECT_GT(qAlpha(empty.pixel(20, 27)), 200);
    // As the drop target it grows by 1.08, and with the quiet hover by 1.1, from the slot's bottom centre; a
    // press shrinks it to 0.93 about its centre; dragged volumes turn it into the eject button.
    const auto look = [&render](TrashChipState state) {
        return render([state](QPainter& p, const QRectF& slot) { paintTrashChip(p, slot, state, 1); });
    };
    const auto targeted = look({.dropProgress = 1});
    const auto hovered = look({.hoverScale = 1.1});
    const auto pressed = look({.pressScale = 0.93});
    // The tile's top edge rests at about 9.2.
    EXPECT_EQ(qAlpha(empty.pixel(20, 7)), 0);
    EXPECT_GT(qAlpha(targeted.pixel(20, 7)), 200) << "the top reaches 54 − 44.8 × 1.08 ≈ 5.6";
    EXPECT_GT(qAlpha(hovered.pixel(20, 6)), 150) << "the top reaches 54 − 44.8 × 1.1 ≈ 4.7";
    EXPECT_EQ(qAlpha(targeted.pixel(20, 48)), 0) << "the bottom moves up towards the anchor, not down";
    EXPECT_GT(qAlpha(empty.pixel(20, 9)), 150);
    EXPECT_EQ(qAlpha(pressed.pixel(20, 9)), 0) << "the top moves down to 27 − 17.8 × 0.93 ≈ 10.4";
    EXPECT_NE(look({.isFull = true, .showsEject = true}), full);
    EXPECT_EQ(look({.isFull = true, .showsEject = true}), look({.showsEject = true}));

    const auto shelf =
        render([](QPainter& p, const QRectF& slot) { paintShelfChip(p, slot, {}, 1, ColorScheme::light); });
    EXPECT_EQ(qAlpha(shelf.pixel(20, 9)), 0) << "above the 32.5-point tile";
    const QColor plate = shelf.pixelColor(6, 20); // the back plate's dark grey, left of the sheets
    EXPECT_LT(plate.lightness(), 90);
    const QColor sheet = shelf.pixelColor(20, 18);
    EXPECT_GT(sheet.lightness(), 200);
    // Hovered by files the tray brightens by 0.08 and a 3-point glow shows; halfway in, half of each.
    const auto shelfAt = [&render](double progress) {
        return render([progress](QPainter& p, const QRectF& slot) {
            paintShelfChip(p, slot, {.dropProgress = progress}, 1, ColorScheme::light);
        });
    };
    EXPECT_NEAR(shelfAt(1).pixelColor(6, 20).lightness() - plate.lightness(), 0.08 * 255, 4);
    EXPECT_EQ(qAlpha(shelf.pixel(20, 9)), 0);
    EXPECT_NEAR(qAlpha(shelfAt(1).pixel(20, 9)), 0.10 * 255, 3);
    EXPECT_NEAR(qAlpha(shelfAt(0.5).pixel(20, 9)), 0.05 * 255, 3);

    // On the dark strip the dark plate is outlined by the chips' light rim, so it does not sink into the
    // strip.
    const auto onStrip = [](ColorScheme scheme) {
        QImage image(40, 54, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(38, 38, 40));
        QPainter painter(&image);
        paintShelfChip(painter, QRectF(0, 0, 40, 54), {}, 1, scheme);
        return image;
    };
    // The plate's left edge runs through x 3.75: the outer pixel shows the rim.
    EXPECT_GT(onStrip(ColorScheme::dark).pixelColor(3, 30).lightness(),
              onStrip(ColorScheme::light).pixelColor(3, 30).lightness() + 25);
}

TEST(GridPopupViewTests, viewTakesTheGridSizeAndTapsTheReleasedCell) {
    std::optional<GridPopupCell> tapped;
    testing::TestPlatform platform;
    GridPopupView view({.onTap = [&](const GridPopupCell& cell) { tapped = cell; }, .onContextMenu = {}},
                       ColorScheme::light, platform.scheduler, platform.clock);
    int changes = 0;
    QObject::connect(&view, &GridPopupView::contentChanged, [&changes] { ++changes; });
    const auto empty =
        GridPopupContent::trash(TrashListing::loaded({}, 0), FinderAutomationStatus::granted, kLimits);
    view.setContent(empty);
    // The note asks for three columns, so the two action cells sit in a row of three; the grid is its rows
    // alone, from its top left corner (the chrome around it shows the title and the note).
    EXPECT_EQ(view.size(), QSize(3 * 128, 128));
    EXPECT_EQ(view.content().cellFrame(1), QRectF(128, 0, 128, 128));
    EXPECT_EQ(changes, 1);
    // A cell is tapped when the press is released on it, not when it goes down or ends on another cell.
    const auto send = [&view](QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, QPointF(), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    const QPointF emptyCell(128 + 64, 64);
    send(QEvent::MouseButtonPress, emptyCell);
    EXPECT_FALSE(tapped);
    send(QEvent::MouseButtonRelease, emptyCell - QPointF(128, 0));
    EXPECT_FALSE(tapped);
    // Moved the drag distance away first, the press became a drag (of nothing, here) and taps nothing.
    send(QEvent::MouseButtonPress, emptyCell);
    send(QEvent::MouseMove, emptyCell + QPointF(QApplication::startDragDistance(), 0));
    send(QEvent::MouseButtonRelease, emptyCell);
    EXPECT_FALSE(tapped);
    send(QEvent::MouseButtonPress, emptyCell);
    send(QEvent::MouseMove, emptyCell + QPointF(1, 0));
    send(QEvent::MouseButtonRelease, emptyCell);
    ASSERT_TRUE(tapped);
    EXPECT_EQ(tapped->kind, CellKind::emptyTrash);
}

// While the pop-up shows, a change of its items moves the cells that stay over 0.22 s and fades new ones in.
TEST(GridPopupViewTests, aChangeOfItemsAnimatesTheGrid) {
    testing::TestPlatform platform;
    GridPopupView view({}, ColorScheme::light, platform.scheduler, platform.clock);
    const auto entry = [](const std::string& path) {
        FolderContentsLoader::Entry e;
        e.url = path;
        e.name = path.substr(1);
        return e;
    };
    view.setContent(GridPopupContent::shelf({entry("/b")}, kLimits));
    view.show();
    const QRectF before = view.shownCellFrame(0);
    view.setContent(GridPopupContent::shelf({entry("/a"), entry("/b")}, kLimits));
    const QRectF after = view.content().cellFrame(1);
    ASSERT_NE(before, after);
    EXPECT_EQ(view.shownCellFrame(1), before);
    EXPECT_EQ(view.shownCellOpacity(0), 0);
    platform.scheduler.advance(0.11);
    const double left = view.shownCellFrame(1).left();
    EXPECT_GT(left, std::min(before.left(), after.left()) + 20);
    EXPECT_LT(left, std::max(before.left(), after.left()) - 20);
    EXPECT_GT(view.shownCellOpacity(0), 0.2);
    EXPECT_LT(view.shownCellOpacity(0), 0.8);
    platform.scheduler.advance(0.15);
    EXPECT_EQ(view.shownCellFrame(1), after);
    EXPECT_EQ(view.shownCellOpacity(0), 1);
}

} // namespace
} // namespace wrenfold
