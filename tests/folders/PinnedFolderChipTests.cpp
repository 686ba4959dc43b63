#include "folders/PinnedFolderChip.h"

#include "chips/ClosureMenuItem.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace wrenfold {
namespace {

using Content = PinnedFolderChip::Content;

QImage solid(QColor color, int side = 64) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

FolderCover coverOf(int layers) {
    FolderCover cover;
    for (int i = 0; i < layers; ++i)
        cover.layers.push_back({solid(Qt::green), false});
    return cover;
}

PinnedFolderChip chip(int layers = 3) {
    PinnedFolderChip chip;
    chip.path = "/home/u/Downloads";
    chip.cover = coverOf(layers);
    chip.folderIcon = solid(QColor(0, 0, 255));
    return chip;
}

TEST(PinnedFolderChip, TheIconSquareShowsTheStyleTheModeAndTheCover) {
    struct Case {
        const char* what;
        FolderDisplayMode mode;
        int layers;
        std::optional<FolderChipOpenStyle> style;
        bool hasArrow;
        Content expected;
    };
    const Case cases[] = {
        {"stack with layers", FolderDisplayMode::stack, 2, std::nullopt, true, Content::pile},
        {"folder mode ignores the cover", FolderDisplayMode::folder, 3, std::nullopt, true,
         Content::folderIcon},
        {"stack without layers", FolderDisplayMode::stack, 0, std::nullopt, true, Content::folderIcon},
        {"grid up", FolderDisplayMode::stack, 2, FolderChipOpenStyle::pileArrow, true, Content::pileArrow},
        {"grid up, no arrow image", FolderDisplayMode::stack, 2, FolderChipOpenStyle::pileArrow, false,
         Content::pile},
        {"fan landing", FolderDisplayMode::stack, 2, FolderChipOpenStyle::landing, true, Content::nothing},
        {"list open", FolderDisplayMode::folder, 2, FolderChipOpenStyle::dimmedOnly, true,
         Content::folderIcon},
    };
    for (const auto& c : cases) {
        auto subject = chip(c.layers);
        subject.displayMode = c.mode;
        subject.openStyle = c.style;
        if (c.hasArrow)
            subject.pileArrow = solid(Qt::black);
        EXPECT_EQ(subject.look().content, c.expected) << c.what;
    }
}

TEST(PinnedFolderChip, ThePileDrawsAtMostThreeLayersBackToFront) {
    auto subject = chip(1);
    subject.scale = 1.5; // s = 60
    auto look = subject.look();
    ASSERT_EQ(look.layers.size(), 1u);
    EXPECT_EQ(look.chipFrame, QRectF(0, 0, 60, 81));
    EXPECT_EQ(look.iconSquare, QRectF(0, 21, 60, 60));
    // 0.925 × s, moved down by 0.05 × s.
    EXPECT_EQ(look.layers[0].frame, QRectF(30 - 27.75, 51 + 3 - 27.75, 55.5, 55.5));

    subject.cover = coverOf(5);
    look = subject.look();
    ASSERT_EQ(look.layers.size(), 3u);
    EXPECT_EQ(look.layers[0].layer, &subject.cover->layers[2]);
    EXPECT_EQ(look.layers[2].layer, &subject.cover->layers[0]);
    EXPECT_DOUBLE_EQ(look.layers[0].frame.width(), 0.74 * 60);
}

TEST(PinnedFolderChip, DropHoverAndPressChangeScaleRingAndBrightness) {
    auto subject = chip();
    auto look = subject.look();
    EXPECT_EQ(look.ringOpacity, 0); // laid out but invisible
    EXPECT_DOUBLE_EQ(look.ring.width(), 32.5);
    EXPECT_DOUBLE_EQ(look.ringRadius, 0.215 * 32.5);
    EXPECT_EQ(look.dropScale, 1);
    subject.isDropTarget = true;
    EXPECT_EQ(subject.look().ringOpacity, 1);
    EXPECT_EQ(subject.look().dropScale, 1.08);

    subject.isHovered = true;
    EXPECT_EQ(subject.look().hoverScale, 1); // standard hover style
    subject.hoverStyle = HoverStyle::quiet;
    EXPECT_EQ(subject.look().hoverScale, 1.1);

    // A click that opens a grid: dark while pressed and opening, then the arrow, undarkened, once it shows.
    subject.pressChanged(true);
    EXPECT_DOUBLE_EQ(subject.look().brightness, 0.476);
    subject.openStyleChanged(FolderChipOpenStyle::opening);
    EXPECT_DOUBLE_EQ(subject.look().brightness, 0.476);
    subject.openStyleChanged(FolderChipOpenStyle::pileArrow);
    EXPECT_EQ(subject.look().brightness, 1);
    subject.pressChanged(false);
    subject.openStyleChanged(FolderChipOpenStyle::dimmedOnly); // a list stays dark without a press
    EXPECT_DOUBLE_EQ(subject.look().brightness, 0.476);
}

TEST(PinnedFolderChip, PaintsTheCoverDarkenedAndTheMissingMark) {
    auto render = [](const PinnedFolderChip& subject) {
        QImage image(40, 54, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        subject.paint(painter, QRectF(0, 0, 40, 54));
        return image;
    };
    auto subject = chip(1);
    const QImage plain = render(subject);
    EXPECT_EQ(plain.pixelColor(20, 36), QColor(Qt::green)); // the front layer's middle
    EXPECT_EQ(plain.pixelColor(20, 5).alpha(), 0);          // above the icon square

    subject.openStyle = FolderChipOpenStyle::dimmedOnly;
    const QColor dark = render(subject).pixelColor(20, 36);
    EXPECT_NEAR(dark.green(), 0.476 * 255, 2);
    EXPECT_EQ(dark.alpha(), 255);
    EXPECT_EQ(render(subject).pixelColor(20, 5).alpha(), 0); // darkening keeps the transparency

    subject.openStyle.reset();
    subject.cover->isMissing = true;
    subject.cover->layers.clear();
    const QImage missing = render(subject);
    EXPECT_LT(missing.pixelColor(12, 30).alpha(), 128); // the folder icon faded
    EXPECT_GT(missing.pixelColor(36, 50).red(), 150);   // the red mark in the corner
}

TEST(PinnedFolderChip, TheMenuChecksTheCurrentModesAndCallsBack) {
    auto subject = chip();
    subject.sortOrder = FolderSortOrder::kind;
    subject.viewMode = FolderViewMode::grid;
    std::vector<std::string> calls;
    const auto menu = subject.makeMenu(
        {.onPreview = [&] { calls.push_back("preview"); },
         .onOpenInFinder = [&] { calls.push_back("open"); },
         .onAddFolder = [&] { calls.push_back("add"); },
         .onRemove = [&] { calls.push_back("remove"); },
         .onSetSortOrder = [&](FolderSortOrder o) { calls.push_back(std::string(rawValue(o))); },
         .onSetDisplayMode = [&](FolderDisplayMode m) { calls.push_back(std::string(rawValue(m))); },
         .onSetViewMode = [&](FolderViewMode m) { calls.push_back(std::string(rawValue(m))); }});
    EXPECT_EQ(menu.titles(), (std::vector<std::string>{"Preview Contents",
                                                       "Open in Files",
                                                       "---",
                                                       "Sort by",
                                                       "Name",
                                                       "Date Added",
                                                       "Date Modified",
                                                       "Date Created",
                                                       "Kind",
                                                       "---",
                                                       "Display as",
                                                       "Folder",
                                                       "Stack",
                                                       "---",
                                                       "View content as",
                                                       "Fan",
                                                       "Grid",
                                                       "List",
                                                       "Automatic",
                                                       "---",
                                                       "Add Folder…",
                                                       "Remove from Taskbar"}));
    std::vector<std::string> checked;
    for (const auto& item : menu.items)
        if (item.isOn)
            checked.push_back(item.title);
    EXPECT_EQ(checked, (std::vector<std::string>{"Kind", "Stack", "Grid"}));
    EXPECT_EQ(menu.item("Sort by")->kind, ClosureMenuItem::Kind::heading);

    for (const auto* title : {"Preview Contents", "Date Created", "Folder", "Fan", "Remove from Taskbar"})
        menu.item(title)->invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"preview", "dateCreated", "folder", "fan", "remove"}));
}

} // namespace
} // namespace wrenfold
