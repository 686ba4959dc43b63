#include "stacks/StackPopupCoordinator.h"

#include "panels/TaskbarPanel.h"
#include "platform/sim/SimPointer.h"
#include "stacks/StackPopupBackdrop.h"
#include "stacks/StackPopupFanView.h"
#include "stacks/StackPopupListMenu.h"
#include "stacks/StackPopupPlacement.h"
#include "support/TestPlatform.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::PointerEvent;
using platform::PointerEventKind;
using platform::Rect;
using platform::Size;

const Rect kCoordinatorChip(693, 4, 54, 54);
constexpr Size kPlate{424, 260};

FolderContentsLoader::Entry entry(const std::string& name) {
    FolderContentsLoader::Entry e;
    e.url = std::filesystem::path("/home/u/Docs") / name;
    e.name = name;
    return e;
}

// One unit's pop-ups on a 1440 × 900 screen, with a grid content of a fixed plate and a folder whose listing
// and view mode the test sets, on virtual time.
struct StackPopupCoordinatorTest : ::testing::Test {
    testing::TestPlatform platform;
    platform::SimPointer pointer{{0, 0}};
    platform::Screen screen{std::nullopt, "Main", Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 875), 0};
    int stripLevel = 3;
    std::vector<std::string> host;
    std::optional<StackPopupGridRequest> request;
    StackFolderOpening folder;
    std::vector<MenuModel> listsShown;
    std::function<void()> listDone;
    bool gridFails = false;
    bool stacked = false;
    Size plate = kPlate;
    ColorScheme scheme = ColorScheme::light;
    std::vector<std::pair<QWidget*, ColorScheme>> recoloured;
    std::vector<std::filesystem::path> opened;
    bool opensSucceed = true;
    std::unique_ptr<StackPopupCoordinator> popups = make();

    std::unique_ptr<StackPopupCoordinator> make() {
        StackPopupContentProvider content;
        content.makeGrid = [this](const StackPopupGridRequest& r) -> QWidget* {
            if (gridFails)
                return nullptr;
            request = r;
            auto* view = new QWidget;
            view->setFixedSize(static_cast<int>(plate.width), static_cast<int>(plate.height));
            return view;
        };
        content.recolourGrid = [this](QWidget& view, ColorScheme now) {
            recoloured.emplace_back(&view, now);
        };
        content.openFolder = [this](const std::string&) { return folder; };
        content.open = [this](const std::filesystem::path& item) {
            opened.push_back(item);
            return opensSucceed;
        };
        content.listMenu = [](const std::string& path, const StackFolderOpening& opening) {
            auto list =
                std::make_shared<StackPopupListMenu>(opening.sortOrder, StackPopupListMenu::Services{});
            list->populate(list->menu(), path, std::vector{entry("notes.txt")});
            return list;
        };
        content.showMenu = [this](StackPopupListMenu& list, QPoint, std::function<void()> done) {
            listsShown.push_back(list.menu());
            listDone = std::move(done);
            return std::function<void()>([this] { host.push_back("list cancelled"); });
        };
        return std::make_unique<StackPopupCoordinator>(
            StackPopupCoordinator::Services{platform.clock, platform.scheduler, platform.log, &pointer},
            StackPopupCoordinator::Host{
                .willOpen = [this] { host.push_back("will open"); },
                .openChanged = [this](bool open) { host.push_back(open ? "open" : "closed"); },
                .folderTooltip = {},
                .screen = [this] { return std::optional(screen); },
                .stripLevel = [this] { return stripLevel; },
                .primaryScreenMaxY = [] { return 900.0; },
                .stripHeight = [] { return 54.0; },
                .stripFrame = [] { return Rect(0, 0, 1440, 62); },
                .stackedCover = [this](const std::string&) { return stacked; },
                .usesLiquidGlass = false,
                .scheme = [this] { return scheme; }},
            std::move(content));
    }

    void click(platform::Point at, PointerEventKind kind = PointerEventKind::leftDown) {
        pointer.send(PointerEvent{kind, at});
    }
    Rect gridFrame() const {
        return stackplacement::gridFrame(screen, kCoordinatorChip, StackPopupBackdrop::panelSize(kPlate));
    }
};

TEST_F(StackPopupCoordinatorTest, AGridStandsOverItsChipFadesInAndFadesOutOnAClickOutside) {
    popups->toggle(PopupContent::shelf(), FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    auto* panel = popups->activePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(host, (std::vector<std::string>{"will open", "open"}));
    // Placed before it shows, and transparent until it has had a turn to draw.
    EXPECT_EQ(panel->frame(), gridFrame());
    EXPECT_TRUE(panel->isOrderedIn());
    EXPECT_EQ(panel->alpha(), 0);
    EXPECT_EQ(request->gridLimits, stackplacement::gridLimits(screen, kCoordinatorChip));
    // It grows out of the chip as it fades in.
    auto* backdrop = dynamic_cast<StackPopupBackdrop*>(panel->content());
    ASSERT_NE(backdrop, nullptr);
    platform.run(0.1);
    EXPECT_GT(backdrop->growth(), 0);
    EXPECT_LT(backdrop->growth(), 1);
    EXPECT_GT(panel->alpha(), 0);
    platform.run(0.3);
    EXPECT_EQ(panel->alpha(), 1);
    EXPECT_EQ(backdrop->growth(), 1);

    // Clicks on the plate, and plain clicks on its chip (which toggles it itself), leave it open.
    click({720, 200});
    click({kCoordinatorChip.maxX() + 3, kCoordinatorChip.midY()});
    EXPECT_EQ(popups->activePanel(), panel);

    // The margin around the plate is outside: the pop-up rises above the strip, ignores the mouse and fades.
    click({panel->frame().minX() + 20, 200});
    EXPECT_EQ(popups->activePanel(), nullptr);
    EXPECT_EQ(popups->exitingPanel(), panel);
    EXPECT_EQ(panel->level(), 4);
    EXPECT_TRUE(panel->ignoresMouseEvents());
    EXPECT_EQ(host.back(), "closed");
    platform.run(0.1);
    EXPECT_LT(panel->alpha(), 1);
    EXPECT_LT(backdrop->growth(), 1);
    platform.run(0.3);
    EXPECT_EQ(popups->exitingPanel(), nullptr);
}

TEST_F(StackPopupCoordinatorTest, ChipPressesToggleAndASecondaryClickOnTheChipCloses) {
    const auto content = PopupContent::trash();
    popups->toggle(content, FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    platform.run(0.3);
    // Pressing the chip again closes it; pressing at once after that does not reopen it.
    popups->toggle(content, FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    EXPECT_FALSE(popups->sessions().active());
    popups->toggle(content, FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    EXPECT_FALSE(popups->sessions().active());
    platform.run(0.3);
    popups->toggle(content, FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    ASSERT_TRUE(popups->sessions().active());
    platform.run(0.3);
    stripLevel = 25;
    click({kCoordinatorChip.midX(), kCoordinatorChip.midY()}, PointerEventKind::rightDown);
    EXPECT_FALSE(popups->sessions().active());
    // Above the strip even when the strip's level was raised.
    EXPECT_EQ(popups->exitingPanel()->level(), 26);
    // Escape, wherever the pointer is, closes it as a click elsewhere does.
    platform.run(0.3);
    popups->toggle(content, FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    platform.run(0.3);
    ASSERT_TRUE(popups->sessions().active());
    click({720, 200}, PointerEventKind::escapeKey);
    EXPECT_FALSE(popups->sessions().active());
}

TEST_F(StackPopupCoordinatorTest, APopUpClosedBeforeItShowedGoesAtOnceAndAnImmediateCloseSkipsTheFade) {
    popups->toggle(PopupContent::shelf(), FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    popups->dismiss(false);
    EXPECT_EQ(popups->exitingPanel(), nullptr);
    platform.run(0.3);
    EXPECT_EQ(popups->activePanel(), nullptr);

    popups->toggle(PopupContent::trash(), FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    platform.run(0.3);
    popups->dismiss(true);
    EXPECT_EQ(popups->activePanel(), nullptr);
    EXPECT_EQ(popups->exitingPanel(), nullptr);
}

TEST_F(StackPopupCoordinatorTest, SizeChangesSnapWhileOpeningAndTweenLaterWithTheArrowOnTheChip) {
    popups->toggle(PopupContent::shelf(), FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    auto* panel = popups->activePanel();
    // While opening, a new size takes effect at once.
    request->onContentResize({560, 300});
    const Rect early =
        stackplacement::gridFrame(screen, kCoordinatorChip, StackPopupBackdrop::panelSize({560, 300}));
    EXPECT_EQ(panel->frame(), early);
    platform.run(0.5);

    // Later it moves there smoothly and ends exactly on the target.
    request->onContentResize({296, 200});
    const Rect target =
        stackplacement::gridFrame(screen, kCoordinatorChip, StackPopupBackdrop::panelSize({296, 200}));
    platform.run(0.1);
    EXPECT_NE(panel->frame(), early);
    EXPECT_NE(panel->frame(), target);
    platform.run(0.3);
    EXPECT_EQ(panel->frame(), target);
    auto* backdrop = dynamic_cast<StackPopupBackdrop*>(panel->content());
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->plateSize(), (Size{296, 200}));
    EXPECT_EQ(backdrop->arrowOffset(), kCoordinatorChip.midX() - target.midX());

    // A size report of a closed pop-up changes nothing.
    popups->dismiss(true);
    request->onContentResize({600, 400});
    EXPECT_EQ(popups->lastTargetFrame(), target);
}

// An appearance change reaches a grid still fading out as well as the fan open beside it.
TEST_F(StackPopupCoordinatorTest, AnAppearanceChangeRecoloursOpenAndClosingPopUps) {
    popups->toggle(PopupContent::shelf(), FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    platform.run(0.5);
    QWidget* grid = popups->activeContent();
    TaskbarPanel* closing = popups->activePanel();
    folder.listing = std::vector{entry("a.txt")};
    popups->toggle(PopupContent::folder("/home/u/Docs"), FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    ASSERT_EQ(popups->exitingPanel(), closing);
    auto* fan = dynamic_cast<StackPopupFanView*>(popups->activeContent());
    ASSERT_NE(fan, nullptr);
    ASSERT_FALSE(fan->isDark());

    scheme = ColorScheme::dark;
    popups->appearanceChanged();
    EXPECT_TRUE(fan->isDark());
    EXPECT_EQ(recoloured, (std::vector<std::pair<QWidget*, ColorScheme>>{{grid, ColorScheme::dark}}));
    // The closing plate is drawn dark too.
    const QImage plateImage = closing->content()->grab().toImage();
    const QColor middle = plateImage.pixelColor(plateImage.width() / 2, plateImage.height() / 2);
    EXPECT_GT(middle.alpha(), 200);
    EXPECT_LT(middle.lightness(), 80);
}

TEST_F(StackPopupCoordinatorTest, AFolderOpensAsAFanAGridOrAListByItsViewModeAndItsRoom) {
    folder.listing = std::vector{entry("a.txt"), entry("b.txt"), entry("c.txt")};
    const auto docs = PopupContent::folder("/home/u/Docs");

    // Automatic with room for every item: a fan over the chip, its items hit-tested on screen.
    popups->toggle(docs, FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    ASSERT_EQ(popups->sessions().active()->presentation, PopupPresentation::fan);
    auto* fan = dynamic_cast<StackPopupFanView*>(popups->activeContent());
    ASSERT_NE(fan, nullptr);
    const auto first = fan->layout().items().front().center;
    EXPECT_TRUE(popups->activeContains(first));
    platform.run(0.5);
    EXPECT_EQ(popups->activePanel()->frame().minY(), kCoordinatorChip.maxY());
    EXPECT_EQ(popups->presence().openStyle(docs.path), FolderChipOpenStyle::pileArrow);
    click(first);
    EXPECT_TRUE(popups->sessions().active());
    popups->dismiss(true);
    EXPECT_FALSE(popups->presence().openStyle(docs.path));

    // The grid mode, and a listing that was not ready, give a grid.
    folder.viewMode = FolderViewMode::grid;
    platform.run(0.2);
    popups->toggle(docs, FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    EXPECT_EQ(popups->sessions().active()->presentation, PopupPresentation::grid);
    EXPECT_EQ(request->folder->listing->size(), 3u);
    popups->dismiss(true);
    folder = {.listing = std::nullopt, .sortOrder = FolderSortOrder::name, .viewMode = FolderViewMode::fan};
    platform.run(0.2);
    popups->toggle(docs, FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    EXPECT_EQ(popups->sessions().active()->presentation, PopupPresentation::grid);
    popups->dismiss(true);

    // A list shows its menu on the next turn, dims the chip, and ends when the menu closes.
    folder.viewMode = FolderViewMode::list;
    platform.run(0.2);
    popups->toggle(docs, FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    EXPECT_EQ(popups->presence().openStyle(docs.path), FolderChipOpenStyle::dimmedOnly);
    EXPECT_TRUE(listsShown.empty());
    platform.settle();
    ASSERT_EQ(listsShown.size(), 1u);
    EXPECT_EQ(listsShown.front().titles(), std::vector<std::string>{"notes.txt"});
    listDone();
    EXPECT_FALSE(popups->sessions().active());
    EXPECT_EQ(host.back(), "list cancelled");
}

// The fan's items fly out of the chip while a catcher takes the clicks, settle into their places, and fly
// back on closing, landing on a stacked cover.
TEST_F(StackPopupCoordinatorTest, AFanFliesOutOfItsChipSettlesAndFliesBackOntoItsCover) {
    folder.listing = std::vector{entry("a.txt"), entry("b.txt"), entry("c.txt"), entry("d.txt")};
    stacked = true;
    const auto docs = PopupContent::folder("/home/u/Docs");
    popups->toggle(docs, FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    auto* fan = dynamic_cast<StackPopupFanView*>(popups->activeContent());
    auto* panel = popups->activePanel();
    ASSERT_NE(fan, nullptr);
    const auto& layout = fan->layout().items();
    // In flight: the panel spans the chip too and ignores the mouse; the items start in the cover's layers.
    const Rect flight = panel->frame();
    EXPECT_LT(flight.minY(), kCoordinatorChip.midY());
    EXPECT_TRUE(panel->ignoresMouseEvents());
    EXPECT_FALSE(fan->isInteractive());
    ASSERT_NE(popups->activeClickCatcher(), nullptr);
    EXPECT_EQ(popups->activeClickCatcher()->frame().minY(), 62 - 20);
    EXPECT_NEAR(fan->poses()[0].center.x, kCoordinatorChip.midX(), 1e-9);
    EXPECT_NEAR(fan->poses()[0].center.y, kCoordinatorChip.midY() - 0.05 * 40, 1e-9);
    EXPECT_NEAR(fan->poses()[0].scale, 0.925 * 40 / 64, 1e-9);
    EXPECT_NEAR(fan->poses()[2].scale, 0.74 * 40 / 64, 1e-9);

    // Its first drawing reveals it and starts the flight.
    QPaintEvent paint(fan->rect());
    QApplication::sendEvent(fan, &paint);
    platform.settle();
    EXPECT_EQ(panel->alpha(), 1);
    platform.run(0.13);
    const auto& mid = fan->poses()[1];
    EXPECT_GT(mid.center.y, kCoordinatorChip.midY());
    EXPECT_LT(mid.center.y, layout[1].center.y);
    EXPECT_GT(mid.scale, 0.85 * 40 / 64);
    EXPECT_LT(mid.scale, 1);
    EXPECT_GT(mid.labelOpacity, 0);
    EXPECT_LT(mid.labelOpacity, 1);

    // Settled: the rest frame above the chip, the catcher gone, the fan taking clicks.
    platform.run(0.3);
    for (std::size_t i = 0; i < layout.size(); ++i) {
        EXPECT_EQ(fan->poses()[i].center, layout[i].center);
        EXPECT_EQ(fan->poses()[i].rotation, layout[i].rotation);
    }
    EXPECT_EQ(panel->frame().minY(), kCoordinatorChip.maxY());
    EXPECT_EQ(panel->frame().maxY(), flight.maxY());
    EXPECT_FALSE(panel->ignoresMouseEvents());
    EXPECT_TRUE(fan->isInteractive());
    EXPECT_EQ(popups->activeClickCatcher(), nullptr);

    // Closing lands on the cover: three icons stay, the rest fade late, "Open in Files" at once.
    popups->dismiss(false);
    EXPECT_EQ(panel->frame(), flight);
    EXPECT_EQ(panel->level(), stripLevel + 1);
    EXPECT_FALSE(fan->isInteractive());
    ASSERT_TRUE(popups->presence().landing());
    EXPECT_EQ(popups->presence().landing()->style, FolderChipOpenStyle::landing);
    platform.run(0.2);
    EXPECT_EQ(fan->poses()[4].iconOpacity, 0);
    EXPECT_EQ(fan->poses()[3].iconOpacity, 1);
    platform.run(0.07);
    EXPECT_EQ(fan->poses()[0].iconOpacity, 1);
    EXPECT_NEAR(fan->poses()[0].center.y, kCoordinatorChip.midY() - 0.05 * 40, 1e-9);
    EXPECT_EQ(fan->poses()[0].rotation, 0);
    EXPECT_GT(fan->poses()[3].iconOpacity, 0);
    EXPECT_LT(fan->poses()[3].iconOpacity, 1);
    platform.run(0.1);
    EXPECT_EQ(popups->exitingPanel(), nullptr);
    EXPECT_FALSE(popups->presence().landing());
}

// A transparent 1-point panel waits in the screen's top-left corner; a pop-up takes it and a new one is made
// on the next turn.
TEST_F(StackPopupCoordinatorTest, APopUpTakesTheSparePanelMadeInAdvance) {
    EXPECT_EQ(popups->sparePanel(), nullptr);
    platform.settle();
    auto* spare = popups->sparePanel();
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare->frame(), Rect(0, 899, 1, 1));
    EXPECT_TRUE(spare->isOrderedIn());
    EXPECT_EQ(spare->alpha(), 0);

    popups->toggle(PopupContent::shelf(), FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    EXPECT_EQ(popups->activePanel(), spare);
    EXPECT_EQ(popups->activePanel()->frame(), gridFrame());
    EXPECT_EQ(popups->sparePanel(), nullptr);
    platform.settle();
    EXPECT_NE(popups->sparePanel(), nullptr);
    EXPECT_NE(popups->sparePanel(), spare);
}

// A pinned folder's pop-up stays transparent until it is drawn, or 0.15 s at most; one dismissed before then
// never shows. The shelf's shows on the next turn.
TEST_F(StackPopupCoordinatorTest, AFoldersPopUpShowsOnceDrawnOrAfterTheProbesTimeout) {
    folder.viewMode = FolderViewMode::grid;
    const auto docs = PopupContent::folder("/home/u/Docs");
    popups->toggle(docs, FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    auto* panel = popups->activePanel();
    platform.run(0.1);
    EXPECT_EQ(panel->alpha(), 0);
    EXPECT_EQ(popups->presence().openStyle(docs.path), FolderChipOpenStyle::opening);
    platform.run(0.1);
    EXPECT_GT(panel->alpha(), 0);
    EXPECT_EQ(popups->presence().openStyle(docs.path), FolderChipOpenStyle::pileArrow);
    popups->dismiss(true);

    platform.run(0.2);
    popups->toggle(docs, FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    popups->dismiss(true);
    platform.run(0.3);
    EXPECT_FALSE(popups->presence().openStyle(docs.path));
}

TEST_F(StackPopupCoordinatorTest, AClickDuringTheFansFlightClosesItThroughTheCatcher) {
    folder.listing = std::vector{entry("a.txt")};
    popups->toggle(PopupContent::folder("/home/u/Docs"), FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    auto* catcher = popups->activeClickCatcher();
    ASSERT_NE(catcher, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(catcher->content(), &press);
    EXPECT_FALSE(popups->sessions().active());
    // Not landing on a cover, every entry fades midway through the flight back.
    EXPECT_FALSE(popups->presence().landing());
    platform.run(0.35);
    EXPECT_EQ(popups->exitingPanel(), nullptr);
}

TEST_F(StackPopupCoordinatorTest, TheOpenFolderFollowsItsPinningAndModes) {
    const auto docs = PopupContent::folder("/home/u/Docs");
    folder = {.listing = std::vector{entry("a.txt")},
              .sortOrder = FolderSortOrder::name,
              .viewMode = FolderViewMode::grid};
    popups->toggle(docs, FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    platform.run(0.5);
    auto* panel = popups->activePanel();
    const int grid = popups->sessions().active()->id;

    // Still a grid: the same panel takes the new listing and slides to its size.
    folder.listing = std::vector{entry("a.txt"), entry("b.txt")};
    folder.sortOrder = FolderSortOrder::kind;
    plate = {296, 260};
    popups->refreshActiveFolder();
    EXPECT_EQ(popups->sessions().active()->id, grid);
    EXPECT_EQ(popups->activePanel(), panel);
    EXPECT_EQ(request->folder->sortOrder, FolderSortOrder::kind);
    platform.run(0.3);
    EXPECT_EQ(panel->frame(),
              stackplacement::gridFrame(screen, kCoordinatorChip, StackPopupBackdrop::panelSize(plate)));

    // Now a fan: the grid goes at once and the fan opens in its place.
    folder.viewMode = FolderViewMode::fan;
    popups->refreshActiveFolder();
    EXPECT_EQ(popups->exitingPanel(), nullptr);
    ASSERT_TRUE(popups->sessions().active());
    EXPECT_EQ(popups->sessions().active()->presentation, PopupPresentation::fan);
    platform.run(0.3);

    // Unpinning another folder leaves it; unpinning this one closes it with its animation.
    popups->pinnedFoldersChanged({"/home/u/Docs", "/home/u/Pics"});
    EXPECT_TRUE(popups->sessions().active());
    popups->pinnedFoldersChanged({"/home/u/Pics"});
    EXPECT_FALSE(popups->sessions().active());
    EXPECT_NE(popups->exitingPanel(), nullptr);
}

TEST_F(StackPopupCoordinatorTest, AFanItemNothingOpensKeepsTheFanAndSaysWhichTheNextOneCloses) {
    folder.listing = std::vector{entry("a.txt"), entry("b.txt")};
    popups->toggle(PopupContent::folder("/home/u/Docs"), FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    auto* fan = dynamic_cast<StackPopupFanView*>(popups->activeContent());
    ASSERT_NE(fan, nullptr);
    QPaintEvent paint(fan->rect());
    QApplication::sendEvent(fan, &paint);
    platform.run(1);
    ASSERT_TRUE(fan->isInteractive());
    std::optional<QPointF> onFirst;
    for (int y = 0; y < fan->height() && !onFirst; y += 2)
        for (int x = 0; x < fan->width() && !onFirst; x += 2)
            if (fan->itemAt(QPointF(x, y)) == 0)
                onFirst = QPointF(x, y);
    ASSERT_TRUE(onFirst);
    const auto clickFirst = [&] {
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, *onFirst, fan->mapToGlobal(*onFirst), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(fan, &event);
        }
    };

    opensSucceed = false;
    clickFirst();
    EXPECT_EQ(opened, std::vector<std::filesystem::path>{"/home/u/Docs/a.txt"});
    EXPECT_TRUE(popups->sessions().active());
    EXPECT_EQ(platform.log.count("nothing could open"), 1);

    opensSucceed = true;
    clickFirst();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(popups->sessions().active());
}

TEST_F(StackPopupCoordinatorTest, ContentThatCannotBeMadeEndsTheSessionAndSaysWhy) {
    gridFails = true;
    popups->toggle(PopupContent::shelf(), FolderPopupOrigin::pinnedFolder, kCoordinatorChip);
    EXPECT_FALSE(popups->sessions().active());
    EXPECT_EQ(host.back(), "closed");
    EXPECT_EQ(platform.log.count("could not be made"), 1);
}

} // namespace
} // namespace wrenfold
