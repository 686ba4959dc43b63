#include "stacks/StackPopupSnapshot.h"

#include "folders/FolderIconResolver.h"
#include "platform/host/HostFileIcons.h"
#include "platform/sim/ManualCompletions.h"
#include "stacks/StackPopupCoordinator.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <fstream>
#include <sstream>

namespace wrenfold {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> result;
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

struct StackPopupSnapshotTest : ::testing::Test {
    testing::TestPlatform platform;
    StackPopupSnapshot snapshot{{platform.scheduler, platform.environment, platform.paths}};
    fs::path output() { return platform.paths.temporary().value(); }
};

TEST_F(StackPopupSnapshotTest, MeasuresAreShortestDecimalsWithWholeValuesMarked) {
    EXPECT_EQ(StackPopupSnapshot::measure(548), "548.0");
    EXPECT_EQ(StackPopupSnapshot::measure(73.069), "73.069");
    EXPECT_EQ(StackPopupSnapshot::measure(-0.5), "-0.5");
}

TEST_F(StackPopupSnapshotTest, FanOfAFolderWritesPictureAndGeometryAfterItsDelay) {
    fs::create_directories(platform.home / "big");
    for (int i = 0; i < 25; ++i)
        std::ofstream(platform.home / "big" / ("file" + std::to_string(100 + i) + ".txt")) << i;
    platform.environment.set("VUZE_STACK_POPUP_SNAPSHOT", "fan:" + (platform.home / "big").string());
    ASSERT_TRUE(snapshot.runIfRequested());

    platform.clock.advance(5.9);
    platform.scheduler.runDue();
    EXPECT_FALSE(fs::exists(output() / "corvelle-stack-popup.txt"));
    platform.clock.advance(0.2);
    platform.scheduler.runDue();

    // Ten entries and "Open in Files": the first line and one line per item.
    const auto text = lines(output() / "corvelle-stack-popup.txt");
    ASSERT_EQ(text.size(), 12u);
    EXPECT_TRUE(text[0].starts_with("fan 11 items, box (")) << text[0];
    EXPECT_TRUE(text[0].ends_with(" from the bottom-left")) << text[0];
    // The first item stands 73.069 points above the chip, a hair to the right, leaning right.
    EXPECT_EQ(text[1], "item 0 centre (0.8899784704462945, 73.069) angle -1.3956531183909955");
    EXPECT_TRUE(text[11].starts_with("item 10 centre (")) << text[11];
    const QImage picture(QString::fromStdString((output() / "corvelle-stack-popup.png").string()));
    EXPECT_FALSE(picture.isNull());
}

// With file pictures and a queue to make them on, a picture in the folder shows its own contents.
TEST_F(StackPopupSnapshotTest, TheFanPictureShowsThumbnails) {
    fs::create_directories(platform.home / "pictures");
    QImage green(60, 60, QImage::Format_RGB32);
    green.fill(QColor(30, 160, 40));
    green.save(QString::fromStdString((platform.home / "pictures" / "green.png").string()), "PNG");
    platform::HostFileIcons fileIcons;
    StackPopupSnapshot withPictures{
        {platform.scheduler, platform.environment, platform.paths, &fileIcons, &platform.queues}};
    platform.environment.set("VUZE_STACK_POPUP_SNAPSHOT", "fan:" + (platform.home / "pictures").string());
    ASSERT_TRUE(withPictures.runIfRequested());
    platform.settle();
    platform.clock.advance(6);
    platform.scheduler.runDue();
    const QImage picture(QString::fromStdString((output() / "corvelle-stack-popup.png").string()));
    ASSERT_FALSE(picture.isNull());
    int greenPixels = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            greenPixels += picture.pixelColor(x, y) == QColor(30, 160, 40);
    EXPECT_GT(greenPixels, 1000);
}

TEST_F(StackPopupSnapshotTest, AnEmptySwitchStartsNothingAndAMissingFanFolderShowsOnlyOpenInFinder) {
    EXPECT_FALSE(snapshot.runIfRequested());
    platform.environment.set("VUZE_STACK_POPUP_SNAPSHOT", "");
    EXPECT_FALSE(snapshot.runIfRequested());
    // A folder that does not exist gives a fan of only its "Open in Files" item.
    platform.environment.set("VUZE_STACK_POPUP_SNAPSHOT", "fan:/no/such/folder");
    ASSERT_TRUE(snapshot.runIfRequested());
    platform.clock.advance(6);
    platform.scheduler.runDue();
    const auto text = lines(output() / "corvelle-stack-popup.txt");
    ASSERT_EQ(text.size(), 2u);
    EXPECT_TRUE(text[0].starts_with("fan 1 items, box (")) << text[0];
}

// A grid snapshot with a stand-in for the program's grid pop-ups: a plate of 546 by 300 points, the size
// of four columns by two rows of the stack grid without a note.
struct GridSnapshotTest : StackPopupSnapshotTest {
    std::vector<StackPopupGridRequest> requests;
    std::function<void()> whileMaking;
    std::function<QWidget*(const StackPopupGridRequest&)> makeGrid =
        [this](const StackPopupGridRequest& request) {
            requests.push_back(request);
            if (whileMaking)
                whileMaking();
            auto* plate = new QWidget;
            plate->resize(546, 300);
            return plate;
        };
    StackPopupSnapshot grid{{.scheduler = platform.scheduler,
                             .environment = platform.environment,
                             .paths = platform.paths,
                             .makeGrid = makeGrid}};

    // Starts the snapshot and lets the 8 seconds pass; answers the text's lines.
    std::vector<std::string> take(StackPopupSnapshot& taker, const std::string& value) {
        platform.environment.set("VUZE_STACK_POPUP_SNAPSHOT", value);
        EXPECT_TRUE(taker.runIfRequested());
        platform.clock.advance(7.9);
        platform.scheduler.runDue();
        EXPECT_FALSE(fs::exists(output() / "corvelle-stack-popup.txt")) << "written before its delay";
        platform.clock.advance(0.1);
        platform.scheduler.runDue();
        return lines(output() / "corvelle-stack-popup.txt");
    }
};

TEST_F(GridSnapshotTest, AFolderShowsItsEntriesByNameOnTheFallbackScreensLimits) {
    fs::create_directories(platform.home / "docs" / "beta");
    for (const char* name : {"gamma.txt", "Alpha.txt", "item10.txt", "item9.txt"})
        std::ofstream(platform.home / "docs" / name) << name;
    const auto text = take(grid, (platform.home / "docs").string());
    // The panel is the plate with 40 points around it and 8 more below for the arrow; the window shown off
    // screen has scale 1 here.
    EXPECT_EQ(text, (std::vector<std::string>{"5 entries, window 626.0x388.0, scale 1.0"}));
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests.front();
    EXPECT_EQ(request.content, PopupContent::folder((platform.home / "docs").string()));
    ASSERT_TRUE(request.folder && request.folder->listing);
    EXPECT_EQ(request.folder->sortOrder, FolderSortOrder::name);
    std::vector<std::string> names;
    for (const auto& entry : *request.folder->listing)
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha.txt", "beta", "gamma.txt", "item9.txt", "item10.txt"}));
    // No main screen: 1352 by 878 points, 768 of them available.
    EXPECT_EQ(request.gridLimits, (StackGridLayout::Limits{7, 4, 5, 5}));
    // The picture is the whole pop-up.
    const QImage picture(QString::fromStdString((output() / "corvelle-stack-popup.png").string()));
    EXPECT_EQ(picture.size(), QSize(626, 388));
}

TEST_F(GridSnapshotTest, TheShelfTheTrashAndFoldersThatCannotBeListedHaveNoEntries) {
    const struct {
        std::string value;
        PopupContent content;
    } cases[] = {{"shelf", PopupContent::shelf()},
                 {"trash", PopupContent::trash()},
                 // Only the exact words name the shelf and the Trash.
                 {"Shelf", PopupContent::folder("Shelf")},
                 {"/no/such/folder", PopupContent::folder("/no/such/folder")}};
    for (const auto& c : cases) {
        requests.clear();
        fs::remove(output() / "corvelle-stack-popup.png");
        fs::remove(output() / "corvelle-stack-popup.txt");
        StackPopupSnapshot taker{{.scheduler = platform.scheduler,
                                  .environment = platform.environment,
                                  .paths = platform.paths,
                                  .makeGrid = makeGrid}};
        EXPECT_EQ(take(taker, c.value),
                  (std::vector<std::string>{"0 entries, window 626.0x388.0, scale 1.0"}))
            << c.value;
        ASSERT_EQ(requests.size(), 1u) << c.value;
        EXPECT_EQ(requests.front().content, c.content) << c.value;
        EXPECT_EQ(requests.front().folder.has_value(), c.content.kind == PopupContent::Kind::folder);
        EXPECT_TRUE(fs::exists(output() / "corvelle-stack-popup.png")) << c.value;
    }
}

TEST_F(GridSnapshotTest, WithoutAPopUpTheTextIsStillWritten) {
    StackPopupSnapshot bare{{platform.scheduler, platform.environment, platform.paths}};
    fs::remove(output() / "corvelle-stack-popup.png");
    EXPECT_EQ(take(bare, "trash"), (std::vector<std::string>{"0 entries, window 0.0x0.0, scale 0.0"}));
    EXPECT_FALSE(fs::exists(output() / "corvelle-stack-popup.png"));
}

// Thumbnails that fail while the pop-up is up are listed after the first line, in order; afterwards the
// resolver reports to nobody.
TEST_F(GridSnapshotTest, ThumbnailFailuresFollowTheFirstLine) {
    fs::create_directories(platform.home / "docs");
    std::ofstream(platform.home / "docs" / "notes.txt") << "words";
    platform::HostFileIcons fileIcons;
    platform::ManualCompletions completions{platform.queues, platform.clock};
    auto icons = std::make_shared<FolderIconResolver>(fileIcons);
    const auto failedThumbnail = [&icons](const std::string& path) {
        EXPECT_FALSE(icons->loadThumbnail({.path = path, .stamp = {}, .scale = 2, .side = 100}));
    };
    whileMaking = [&] {
        failedThumbnail("/no/such/picture.png");
        failedThumbnail((platform.home / "docs" / "notes.txt").string());
    };
    StackPopupSnapshot withIcons{{.scheduler = platform.scheduler,
                                  .environment = platform.environment,
                                  .paths = platform.paths,
                                  .fileIcons = &fileIcons,
                                  .queues = &platform.queues,
                                  .makeGrid = makeGrid,
                                  .gridIcons = [icons] { return icons; },
                                  .completions = &completions}};
    const auto text = take(withIcons, (platform.home / "docs").string());
    EXPECT_EQ(text, (std::vector<std::string>{
                        "1 entries, window 626.0x388.0, scale 1.0", "/no/such/picture.png: no representation",
                        (platform.home / "docs" / "notes.txt").string() + ": no representation"}));
    // The entries' icons were fetched before the pop-up was made.
    EXPECT_TRUE(icons->cachedIcon((platform.home / "docs" / "notes.txt").string()));
}

} // namespace
} // namespace wrenfold
