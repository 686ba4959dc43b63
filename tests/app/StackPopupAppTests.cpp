#include "folders/FolderGridPopupView.h"
#include "folders/PinnedFolderStore.h"
#include "panels/PanelCoordinator.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarScreenOrchestrator.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"
#include "platform/ui/OffscreenRenderer.h"
#include "stacks/StackPopupBackdrop.h"
#include "stacks/StackPopupChrome.h"
#include "stacks/StackPopupCoordinator.h"
#include "stacks/StackPopupFanView.h"
#include "stacks/StackPopupPlacement.h"
#include "stores/AppSettingsStore.h"
#include "strip/StripAssembly.h"
#include "strip/VuzeStripView.h"
#include "support/DelegateDesktopTest.h"
#include "trash/GridPopupView.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <fstream>

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

// The running taskbar with the user's Downloads pinned (a pristine install pins it) holding two files.
struct StackPopupAppTest : testing::DelegateDesktopTest {
    std::filesystem::path downloads = platform.home.path() / "Downloads";
    PanelCoordinator* unit = nullptr;
    VuzeStripView* strip = nullptr;
    StackPopupCoordinator* popups = nullptr;

    void SetUp() override {
        std::filesystem::create_directory(downloads);
        std::ofstream(downloads / "report.pdf") << "x";
        std::ofstream(downloads / "notes.txt") << "x";
        withMenuServices = true;
        startDelegate();
        ASSERT_EQ(delegate->panelCoordinator()->units().size(), 1u);
        unit = delegate->panelCoordinator()->units().front().coordinator.get();
        strip = dynamic_cast<VuzeStripView*>(unit->dockPanel()->content());
        ASSERT_NE(strip, nullptr);
        popups = strip->findChild<StackPopupCoordinator*>();
        ASSERT_NE(popups, nullptr);
    }

    // Clicks the folder's chip as the user does.
    void pressFolderChip() {
        const auto* slot = strip->rowLayout().slot("folder-" + downloads.string());
        ASSERT_NE(slot, nullptr);
        const platform::Point centre{slot->frame.midX(), slot->frame.midY()};
        strip->pointerPressed(centre);
        strip->pointerReleased(centre);
    }
    // The folder shown as a grid, opened with a click: its grid, or null.
    FolderGridPopupView* openFolderGrid() {
        delegate->pinnedFolderStore().setViewMode(FolderViewMode::grid, downloads.string());
        clickFolderChip();
        auto* chrome = dynamic_cast<StackPopupChrome*>(popups->activeContent());
        return chrome ? dynamic_cast<FolderGridPopupView*>(chrome->grid()) : nullptr;
    }
    // The same, letting the pop-up show.
    platform::Rect clickFolderChip() {
        pressFolderChip();
        run(0.5);
        return *strip->screenRect(strip->frames().folderChipFrames.at("folder-" + downloads.string()));
    }
};

TEST_F(StackPopupAppTest, ClickingAFolderChipOpensItsPopUpAboveTheChipAndAClickOutsideClosesIt) {
    delegate->pinnedFolderStore().setViewMode(FolderViewMode::grid, downloads.string());
    const platform::Rect chip = clickFolderChip();
    ASSERT_TRUE(popups->sessions().active());
    EXPECT_EQ(popups->sessions().active()->presentation, PopupPresentation::grid);
    // The grid stands over the chip on the strip's screen, fully shown, with the folder listed.
    auto* panel = popups->activePanel();
    ASSERT_NE(panel, nullptr);
    auto* backdrop = dynamic_cast<StackPopupBackdrop*>(panel->content());
    ASSERT_NE(backdrop, nullptr);
    const auto screen = screens.screens().front();
    EXPECT_EQ(panel->frame(),
              stackplacement::gridFrame(screen, chip, StackPopupBackdrop::panelSize(backdrop->plateSize())));
    EXPECT_EQ(panel->alpha(), 1);
    EXPECT_TRUE(panel->isOrderedIn());
    EXPECT_EQ(popups->presence().openStyle(downloads.string()), FolderChipOpenStyle::pileArrow);
    // Opening made the seeded folder an ordinary one.
    EXPECT_FALSE(delegate->pinnedFolderStore().isUnopenedSeed(downloads.string()));
    // The strip stays up while it is open.
    EXPECT_TRUE(unit->visibilityState().autoHideInhibitors.contains(EdgeAutoHideInhibitor::folderPopupOpen));

    pointer.send({platform::PointerEventKind::leftDown, {20, 700}});
    EXPECT_FALSE(popups->sessions().active());
    run(1.0);
    EXPECT_EQ(popups->exitingPanel(), nullptr);
    EXPECT_FALSE(panel == popups->activePanel());
    EXPECT_FALSE(popups->presence().openStyle(downloads.string()));
}

TEST_F(StackPopupAppTest, TheGridPopUpDrawsItsPlateArrowAndCellsInLightAndDark) {
    delegate->pinnedFolderStore().setViewMode(FolderViewMode::grid, downloads.string());
    for (const auto mode : {AppearanceMode::light, AppearanceMode::dark}) {
        delegate->settingsStore().setAppearanceMode(mode);
        run(0.5);
        const platform::Rect chip = clickFolderChip();
        auto* panel = popups->activePanel();
        ASSERT_NE(panel, nullptr);
        auto* backdrop = dynamic_cast<StackPopupBackdrop*>(panel->content());
        const QImage image = platform::ui::OffscreenRenderer::render(*panel, 1.0);
        const auto plate = backdrop->plateSize();
        const auto pixel = [&image](double x, double y) { return image.pixelColor(int(x), int(y)); };
        // The margin is clear, the plate is light or dark, and the arrow points down at the chip.
        EXPECT_EQ(pixel(2, 2).alpha(), 0);
        const QColor body = pixel(40 + plate.width / 2, 40 + plate.height - 6);
        EXPECT_GT(body.alpha(), 230);
        if (mode == AppearanceMode::dark)
            EXPECT_LT(body.lightness(), 80);
        else
            EXPECT_GT(body.lightness(), 220);
        const double arrowX = 40 + plate.width / 2 + backdrop->arrowOffset();
        EXPECT_NEAR(panel->frame().minX() + arrowX, chip.midX(), 0.5);
        const QColor arrow = pixel(arrowX, 40 + plate.height + 5);
        EXPECT_NEAR(arrow.lightness(), body.lightness(), 8);
        EXPECT_GT(arrow.alpha(), 230);
        // Beside it only the soft shadow shows.
        EXPECT_LT(pixel(arrowX + 15, 40 + plate.height + 5).alpha(), 100);
        // The chrome's title row: the folder's name in the text tint, its middle 18 points below the plate's
        // top, nothing in the corners where a back button would be.
        auto* chrome = dynamic_cast<StackPopupChrome*>(popups->activeContent());
        ASSERT_NE(chrome, nullptr);
        EXPECT_EQ(chrome->header().title, "Downloads");
        int ink = 0;
        for (int x = 40 + 44; x < 40 + plate.width - 44; ++x)
            for (int y = 40 + 12; y < 40 + 24; ++y) {
                const int lightness = pixel(x, y).lightness();
                ink += mode == AppearanceMode::dark ? lightness > 200 : lightness < 60;
            }
        EXPECT_GT(ink, 40);
        EXPECT_NEAR(pixel(40 + 26, 40 + 18).lightness(), body.lightness(), 4);
        popups->dismiss(true);
        run(0.2);
    }
}

// A pop-up opened in light turns dark at once when the appearance changes while it is open, as the strip
// does.
TEST_F(StackPopupAppTest, OpenPopUpsFollowAnAppearanceChange) {
    delegate->settingsStore().setAppearanceMode(AppearanceMode::light);
    run(0.5);
    delegate->pinnedFolderStore().setViewMode(FolderViewMode::grid, downloads.string());
    clickFolderChip();
    auto* panel = popups->activePanel();
    ASSERT_NE(panel, nullptr);
    const auto plate = dynamic_cast<StackPopupBackdrop*>(panel->content())->plateSize();
    const QPoint body(int(40 + plate.width / 2), int(40 + plate.height - 6));
    EXPECT_GT(platform::ui::OffscreenRenderer::render(*panel, 1.0).pixelColor(body).lightness(), 220);
    delegate->settingsStore().setAppearanceMode(AppearanceMode::dark);
    EXPECT_LT(platform::ui::OffscreenRenderer::render(*panel, 1.0).pixelColor(body).lightness(), 80);
    auto* chrome = dynamic_cast<StackPopupChrome*>(popups->activeContent());
    ASSERT_NE(chrome, nullptr);
    EXPECT_EQ(chrome->effectiveScheme(), ColorScheme::dark);
    popups->dismiss(true);
    run(0.2);

    // The fan: its folder item's frosted glyph plate.
    delegate->settingsStore().setAppearanceMode(AppearanceMode::light);
    delegate->pinnedFolderStore().setViewMode(FolderViewMode::fan, downloads.string());
    clickFolderChip();
    run(0.5);
    panel = popups->activePanel();
    ASSERT_NE(panel, nullptr);
    auto* fan = dynamic_cast<StackPopupFanView*>(panel->content());
    ASSERT_NE(fan, nullptr);
    const auto& folderItem = fan->layout().items().back();
    const QPoint glyphPlate(int(folderItem.center.x - panel->frame().minX()),
                            int(panel->frame().maxY() - folderItem.center.y - 25));
    EXPECT_GT(platform::ui::OffscreenRenderer::render(*panel, 1.0).pixelColor(glyphPlate).lightness(), 220);
    delegate->settingsStore().setAppearanceMode(AppearanceMode::dark);
    EXPECT_TRUE(fan->isDark());
    EXPECT_LT(platform::ui::OffscreenRenderer::render(*panel, 1.0).pixelColor(glyphPlate).lightness(), 80);
}

// The shelf's grid (as the Trash's) redraws its cells' labels in the new scheme.
TEST_F(StackPopupAppTest, TheShelfsCellLabelsFollowAnAppearanceChange) {
    delegate->settingsStore().setAppearanceMode(AppearanceMode::light);
    delegate->strips().commitStripDrop(StripDropRouting::Stash{}, {(downloads / "notes.txt").string()});
    run(0.5);
    popups->toggle(PopupContent::shelf(), FolderPopupOrigin::pinnedFolder,
                   *strip->screenRect(strip->frames().folderChipFrames.at("folder-" + downloads.string())));
    run(0.5);
    auto* chrome = dynamic_cast<StackPopupChrome*>(popups->activeContent());
    ASSERT_NE(chrome, nullptr);
    auto* grid = dynamic_cast<GridPopupView*>(chrome->grid());
    ASSERT_NE(grid, nullptr);
    auto* panel = popups->activePanel();
    // The label under the first cell's icon, where the panel draws it.
    const QPoint cell = grid->mapTo(panel->content(), grid->content().cellFrame(0).toRect().topLeft());
    const QRect label(cell + QPoint(0, 102), QSize(128, 26));
    // The label's ink: dark text on the light plate, light text on the dark one.
    const auto ink = [&](bool light) {
        const QImage shot = platform::ui::OffscreenRenderer::render(*panel, 1.0);
        int count = 0;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                count += c.alpha() > 128 && (light ? c.lightness() > 200 : c.lightness() < 60);
            }
        return count;
    };
    EXPECT_GT(ink(false), 20);
    delegate->settingsStore().setAppearanceMode(AppearanceMode::dark);
    EXPECT_GT(ink(true), 20);
}

TEST_F(StackPopupAppTest, AFolderShownAsAListIsAMenuAtItsChipAndClosingTheMenuEndsIt) {
    delegate->pinnedFolderStore().setViewMode(FolderViewMode::list, downloads.string());
    clickFolderChip();
    ASSERT_TRUE(popups->sessions().active());
    EXPECT_EQ(popups->presence().openStyle(downloads.string()), FolderChipOpenStyle::dimmedOnly);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> titles;
    for (const QAction* action : menu->actions())
        titles.push_back(action->isSeparator() ? "---" : action->text().toStdString());
    EXPECT_EQ(titles,
              (std::vector<std::string>{"notes.txt", "report.pdf", "---", "Options", "Open in Files"}));
    menu->close();
    EXPECT_FALSE(popups->sessions().active());
}

TEST_F(StackPopupAppTest, AFewItemsRiseAsAFanAndTheDrawerClosesIt) {
    // The automatic mode with room for both files and "Open in Files".
    clickFolderChip();
    ASSERT_TRUE(popups->sessions().active());
    EXPECT_EQ(popups->sessions().active()->presentation, PopupPresentation::fan);
    EXPECT_NE(popups->activePanel(), nullptr);

    unit->openDrawer();
    EXPECT_FALSE(popups->sessions().active());
}

// The fan flies out of the chip's cover, draws its items mid-flight, settles above the chip and lands back on
// the cover when it closes.
TEST_F(StackPopupAppTest, TheFanFliesOutOfTheStackedChipAndLandsBackOnIt) {
    delegate->pinnedFolderStore().setDisplayMode(FolderDisplayMode::stack, downloads.string());
    run(0.5);
    pressFolderChip();
    // Shown once drawn (at the latest 0.15 s on), then half-way out.
    run(0.27);
    auto* panel = popups->activePanel();
    ASSERT_NE(panel, nullptr);
    auto* fan = dynamic_cast<StackPopupFanView*>(panel->content());
    ASSERT_NE(fan, nullptr);
    EXPECT_FALSE(fan->isInteractive());
    EXPECT_NE(popups->activeClickCatcher(), nullptr);
    const platform::Rect chip =
        *strip->screenRect(strip->frames().folderChipFrames.at("folder-" + downloads.string()));
    EXPECT_LT(panel->frame().minY(), chip.midY());
    // Mid-flight the items are drawn between the chip and their places.
    const QImage image = platform::ui::OffscreenRenderer::render(*panel, 1.0);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixelColor(x, y).alpha() > 200 ? 1 : 0;
    EXPECT_GT(drawn, 500);

    run(0.5);
    EXPECT_TRUE(fan->isInteractive());
    EXPECT_EQ(popups->activeClickCatcher(), nullptr);
    EXPECT_EQ(panel->frame().minY(), chip.maxY());

    popups->dismiss(false);
    ASSERT_TRUE(popups->presence().landing());
    EXPECT_EQ(popups->presence().landing()->path, downloads.string());
    run(0.5);
    EXPECT_EQ(popups->exitingPanel(), nullptr);
    EXPECT_FALSE(popups->presence().landing());
}

// The folder chip's tooltip goes while its pop-up shows and comes back when it closes with the pointer still
// on the chip; with the pointer gone it stays away.
TEST_F(StackPopupAppTest, TheChipsTooltipComesBackWhenItsPopUpClosesUnderThePointer) {
    const std::string chipID = "folder-" + downloads.string();
    const platform::Rect chip = *strip->screenRect(strip->frames().folderChipFrames.at(chipID));
    const auto hover = [&] {
        pointer.warpTo({chip.midX(), chip.midY()});
        unit->handleWindowTitleTooltipEvent(WindowTitleTooltipRequest{chipID, "Downloads", chip});
        ASSERT_TRUE(unit->windowTitleTooltipPanel()->isOrderedIn());
    };
    hover();
    clickFolderChip();
    ASSERT_TRUE(popups->sessions().active());
    EXPECT_FALSE(unit->windowTitleTooltipPanel()->isOrderedIn());
    popups->dismiss(false);
    EXPECT_TRUE(unit->windowTitleTooltipPanel()->isOrderedIn());
    ASSERT_TRUE(unit->windowTitleTooltipRequest());
    EXPECT_EQ(unit->windowTitleTooltipRequest()->chipID, chipID);
    run(0.5);

    hover();
    clickFolderChip();
    pointer.warpTo({chip.midX(), chip.maxY() + 300});
    popups->dismiss(false);
    EXPECT_FALSE(unit->windowTitleTooltipPanel()->isOrderedIn());
}

// A middle click on a file-manager window's chip: the folder that window shows opens above the chip as a
// grid, whatever that folder's own view mode.
TEST_F(StackPopupAppTest, AMiddleClickOnAFileManagerWindowsChipShowsItsFolderAsAGrid) {
    delegate->pinnedFolderStore().setViewMode(FolderViewMode::list, downloads.string());
    platform::SimDesktop::ApplicationSpec finder;
    finder.localizedName = "Finder";
    finder.bundleIdentifier = platform::fileManagerBundleIdentifier();
    platform::SimDesktop::WindowSpec window;
    window.owner = desktop.launchApplication(finder);
    window.title = "Downloads";
    window.frame = platform::Rect(100, 100, 800, 600);
    window.document =
        QUrl::fromLocalFile(QString::fromStdString(downloads.string())).toString().toStdString();
    const auto number = desktop.openWindow(window);
    run(1.0);
    const auto chip = std::ranges::find_if(strip->chips(), [number](const StripChip& c) {
        return c.window && c.window->item->windowNumber == number;
    });
    ASSERT_NE(chip, strip->chips().end());
    const auto* slot = strip->rowLayout().slot(chip->entryID);
    ASSERT_NE(slot, nullptr);
    const auto onScreen = strip->screenRect(slot->frame);
    ASSERT_TRUE(onScreen);
    strip->handleGesture({onScreen->midX(), onScreen->midY()});
    run(0.5);
    ASSERT_TRUE(popups->sessions().active());
    EXPECT_EQ(popups->sessions().active()->origin, FolderPopupOrigin::finderWindowPreview);
    EXPECT_EQ(popups->sessions().active()->presentation, PopupPresentation::grid);
    EXPECT_EQ(popups->sessions().active()->content.path, downloads.string());
}

// A fuller folder takes the stack grid's least wasteful shape for its screen, in the chrome's plate.
TEST_F(StackPopupAppTest, AFullerFolderTakesTheStackGridsShape) {
    for (int i = 0; i < 9; ++i)
        std::ofstream(downloads / ("file " + std::to_string(i) + ".txt")) << "x";
    delegate->pinnedFolderStore().setViewMode(FolderViewMode::grid, downloads.string());
    const platform::Rect chip = clickFolderChip();
    auto* chrome = dynamic_cast<StackPopupChrome*>(popups->activeContent());
    ASSERT_NE(chrome, nullptr);
    const auto limits = stackplacement::gridLimits(screens.screens().front(), chip);
    const auto expected = StackGridLayout::layoutWithNote(12, limits, false);
    EXPECT_EQ(chrome->layout(), expected);
    EXPECT_EQ(expected.columns * expected.visibleRows, 12); // nothing wasted
    auto* backdrop = dynamic_cast<StackPopupBackdrop*>(popups->activePanel()->content());
    const auto plate = StackPopupChrome::contentSize(StackPlateMetrics::stack(), expected, false);
    EXPECT_EQ(backdrop->plateSize(), plate);
}

// A sub-folder opens in place: the chrome shows its name and a back button, which leads back up.
TEST_F(StackPopupAppTest, DrillingIntoASubFolderShowsTheBackButtonInTheChrome) {
    std::filesystem::create_directory(downloads / "Projects");
    auto* grid = openFolderGrid();
    ASSERT_NE(grid, nullptr);
    auto* chrome = dynamic_cast<StackPopupChrome*>(popups->activeContent());
    const auto& cells = grid->content().cells;
    const auto sub = std::ranges::find_if(cells, [](const auto& cell) { return cell.label == "Projects"; });
    ASSERT_NE(sub, cells.end());
    grid->tap(static_cast<std::size_t>(sub - cells.begin()));
    run(0.5);
    EXPECT_EQ(chrome->header().title, "Projects");
    ASSERT_TRUE(chrome->header().showsBack);
    // The back box, filled with the back tint (black 8 %) over the light plate.
    auto* panel = popups->activePanel();
    const QImage image = platform::ui::OffscreenRenderer::render(*panel, 1.0);
    const QColor plate = image.pixelColor(40 + 8, 40 + 40);
    const QColor box = image.pixelColor(40 + 18, 40 + 10);
    EXPECT_NEAR(box.red(), plate.red() * 0.92, 4);
    EXPECT_NEAR(box.alpha(), plate.alpha(), 3);

    // A click on the button steps back up.
    QWidget* button = chrome->childAt(20, 17);
    ASSERT_NE(button, nullptr);
    const QPointF local = button->mapFrom(chrome, QPointF(20, 17));
    QMouseEvent release(QEvent::MouseButtonRelease, local, button->mapToGlobal(local), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &release);
    run(0.5);
    EXPECT_EQ(chrome->header().title, "Downloads");
    EXPECT_FALSE(chrome->header().showsBack);
}

// The resting fan: the folder item's glyph plate, a file's thumbnail, and a pressed item drawn darker.
TEST_F(StackPopupAppTest, TheFanShowsItsGlyphPlateThumbnailsAndPressedItems) {
    QImage picture(60, 60, QImage::Format_RGB32);
    picture.fill(QColor(30, 160, 40));
    picture.save(QString::fromStdString((downloads / "picture.png").string()), "PNG");
    clickFolderChip();
    run(0.5);
    auto* panel = popups->activePanel();
    ASSERT_NE(panel, nullptr);
    auto* fan = dynamic_cast<StackPopupFanView*>(panel->content());
    ASSERT_NE(fan, nullptr);
    ASSERT_TRUE(fan->isInteractive());
    const auto& items = fan->layout().items();
    ASSERT_EQ(items.size(), 4u);
    // Where an item's centre is drawn in the panel.
    const auto at = [&](std::size_t item, double dy = 0) {
        return QPointF(items[item].center.x - panel->frame().minX(),
                       panel->frame().maxY() - items[item].center.y + dy)
            .toPoint();
    };
    // The picture shows its own contents, loaded off the main thread.
    bool thumbnail = false;
    for (int i = 0; i < 3; ++i) {
        const QImage& icon = fan->icon(i);
        thumbnail |=
            !icon.isNull() && icon.pixelColor(icon.width() / 2, icon.height() / 2) == QColor(30, 160, 40);
    }
    EXPECT_TRUE(thumbnail);

    const QImage rest = platform::ui::OffscreenRenderer::render(*panel, 1.0);
    // The last item is a light frosted plate with the darker folder glyph in it.
    EXPECT_GT(rest.pixelColor(at(3, -25)).lightness(), 220);
    EXPECT_LT(rest.pixelColor(at(3)).lightness(), 180);

    // Pressing the first item darkens it; releasing it on the item opens it and closes the fan.
    QMouseEvent press(QEvent::MouseButtonPress, at(0), panel->content()->mapToGlobal(at(0)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fan, &press);
    const QImage pressed = platform::ui::OffscreenRenderer::render(*panel, 1.0);
    EXPECT_LT(pressed.pixelColor(at(0)).lightness(), rest.pixelColor(at(0)).lightness() / 3);
    QMouseEvent release(QEvent::MouseButtonRelease, at(0), panel->content()->mapToGlobal(at(0)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fan, &release);
    EXPECT_FALSE(popups->sessions().active());
}

// The folder chip's menu previews the folder as a click does and pins a folder the user picks.
TEST_F(StackPopupAppTest, TheFolderChipsMenuPreviewsItsContentsAndAddsAFolder) {
    const auto* slot = strip->rowLayout().slot("folder-" + downloads.string());
    ASSERT_NE(slot, nullptr);
    // Right-clicks the chip and answers the menu it shows.
    const auto chipMenu = [&]() -> QMenu* {
        strip->secondaryClick({slot->frame.midX(), slot->frame.midY()}, QPoint(100, 800));
        for (auto* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
                return menu;
        return nullptr;
    };
    const auto trigger = [](QMenu* menu, const QString& title) {
        for (auto* action : menu->actions())
            if (action->text() == title) {
                EXPECT_TRUE(action->isEnabled()) << title.toStdString();
                menu->hide();
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no " << title.toStdString();
    };
    auto* menu = chipMenu();
    ASSERT_NE(menu, nullptr);
    trigger(menu, QStringLiteral("Preview Contents"));
    run(0.5);
    ASSERT_TRUE(popups->sessions().active());
    EXPECT_EQ(popups->sessions().active()->content, PopupContent::folder(downloads.string()));

    const auto documents = platform.home.path() / "Documents";
    std::filesystem::create_directory(documents);
    chosenFolder = documents.string();
    menu = chipMenu();
    ASSERT_NE(menu, nullptr);
    trigger(menu, QStringLiteral("Add Folder…"));
    EXPECT_TRUE(delegate->pinnedFolderStore().isPinned(documents.string()));
    // The question started at home, not in the taskbar's working folder.
    EXPECT_EQ(folderQuestionStarts, std::vector{platform.paths.home().string()});
}

// The grid's window reaches past its plate, over the chips below: it takes clicks only on its plate and
// arrow, so its own chip and the others under the window's margin stay reachable.
TEST_F(StackPopupAppTest, TheGridTakesClicksOnlyOnItsPlateAndArrow) {
    delegate->pinnedFolderStore().setViewMode(FolderViewMode::grid, downloads.string());
    const platform::Rect chip = clickFolderChip();
    auto* panel = popups->activePanel();
    ASSERT_NE(panel, nullptr);
    auto* backdrop = dynamic_cast<StackPopupBackdrop*>(panel->content());
    ASSERT_NE(backdrop, nullptr);
    const auto area = windowRoles.inputArea(panel->windowNumber());
    ASSERT_TRUE(area);
    // A point on the screen (y up), in the window's pixels.
    const auto takes = [&](double x, double y) {
        const platform::Point at{x - panel->frame().minX(), panel->frame().maxY() - y};
        return std::ranges::any_of(*area, [&](const platform::Rect& rect) { return rect.contains(at); });
    };
    ASSERT_LT(panel->frame().minY(), chip.maxY() - 4);
    EXPECT_FALSE(takes(chip.midX(), chip.maxY() - 4));
    EXPECT_FALSE(takes(chip.minX() - 30, chip.maxY() - 4));
    const auto plate = backdrop->plateSize();
    const double plateTop = panel->frame().maxY() - StackPopupBackdrop::kMargin;
    EXPECT_TRUE(takes(panel->frame().minX() + StackPopupBackdrop::kMargin + 2, plateTop - 2));
    EXPECT_TRUE(takes(panel->frame().midX(), plateTop - plate.height / 2));
    // The arrow's tip, over the chip's middle, and the shadow beside it.
    const double arrowX =
        panel->frame().minX() + StackPopupBackdrop::kMargin + plate.width / 2 + backdrop->arrowOffset();
    EXPECT_TRUE(takes(arrowX, plateTop - plate.height - 4));
    EXPECT_FALSE(takes(arrowX + 30, plateTop - plate.height - 4));
    EXPECT_FALSE(takes(panel->frame().minX() + 2, panel->frame().maxY() - 2));
}

// An item's menu belongs to its pop-up: a press on a menu row that lies outside the plate chooses the row and
// leaves the pop-up open, and Escape closes the menu before the pop-up.
TEST_F(StackPopupAppTest, AnItemsMenuBelongsToItsPopUpAndEscapeClosesTheMenuFirst) {
    auto* grid = openFolderGrid();
    ASSERT_NE(grid, nullptr);
    const auto showMenu = [&]() -> QMenu* {
        const QPointF cell(FolderGridContent::kCell / 2, FolderGridContent::kCell / 2);
        QMouseEvent press(QEvent::MouseButtonPress, cell, grid->mapToGlobal(cell), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &press);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    QMenu* menu = showMenu();
    ASSERT_NE(menu, nullptr);
    // The row lies below the plate, over the strip: the press is the menu's.
    const platform::Point row{popups->activePanel()->frame().midX(), 20};
    ASSERT_FALSE(popups->activeContains(row));
    pointer.send({platform::PointerEventKind::leftDown, row}, platform::PointerMonitorScope::local);
    EXPECT_TRUE(popups->sessions().active());
    menu->hide();
    run(0.5);
    EXPECT_TRUE(popups->sessions().active());

    // Escape, heard while the menu still shows or just after it closed on it, closes only the menu.
    for (const bool closedFirst : {false, true}) {
        menu = showMenu();
        ASSERT_NE(menu, nullptr);
        if (closedFirst)
            menu->hide();
        pointer.send({platform::PointerEventKind::escapeKey, row});
        EXPECT_TRUE(popups->sessions().active()) << closedFirst;
        menu->hide();
        run(0.5);
    }
    // The next Escape closes the pop-up.
    pointer.send({platform::PointerEventKind::escapeKey, row});
    EXPECT_FALSE(popups->sessions().active());
}

// "Display as" redraws the chip at once, both ways, though nothing in the folder changed.
TEST_F(StackPopupAppTest, DisplayAsRedrawsTheFolderChipAtOnce) {
    run(0.5);
    for (const auto mode : {FolderDisplayMode::folder, FolderDisplayMode::stack}) {
        const auto before = strip->drawRevision();
        delegate->pinnedFolderStore().setDisplayMode(mode, downloads.string());
        EXPECT_GT(strip->drawRevision(), before) << rawValue(mode);
    }
}

// A folder in the fan can be pinned from its menu; a file offers no pin.
TEST_F(StackPopupAppTest, AFolderInTheFanOffersPinToTaskbar) {
    std::filesystem::create_directory(downloads / "Invoices");
    clickFolderChip();
    run(0.5);
    auto* panel = popups->activePanel();
    ASSERT_NE(panel, nullptr);
    auto* fan = dynamic_cast<StackPopupFanView*>(panel->content());
    ASSERT_NE(fan, nullptr);
    ASSERT_TRUE(fan->isInteractive());
    const auto& items = fan->layout().items();
    ASSERT_EQ(items.size(), 4u);
    // Right-clicks each item and keeps the pin rows its menu offers.
    std::vector<QPointer<QAction>> pins;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        const QPoint at =
            QPointF(items[i].center.x - panel->frame().minX(), panel->frame().maxY() - items[i].center.y)
                .toPoint();
        QMouseEvent press(QEvent::MouseButtonPress, at, panel->content()->mapToGlobal(at), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fan, &press);
        for (auto* widget : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<QMenu*>(widget);
            if (!menu || !menu->isVisible())
                continue;
            for (auto* action : menu->actions())
                if (action->text() == QStringLiteral("Pin to Taskbar"))
                    pins.emplace_back(action);
            menu->hide();
        }
    }
    ASSERT_EQ(pins.size(), 1u);
    ASSERT_FALSE(pins.front().isNull());
    pins.front()->trigger();
    EXPECT_TRUE(delegate->pinnedFolderStore().isPinned((downloads / "Invoices").string()));
}

} // namespace
} // namespace wrenfold
