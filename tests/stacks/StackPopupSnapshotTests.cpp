#include "stacks/StackPopupSnapshot.h"

#include "platform/host/HostFileIcons.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <QImage>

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

    // Ten entries and "Open in Finder": the first line and one line per item.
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

TEST_F(StackPopupSnapshotTest, OnlyTheFanPrefixStartsASnapshot) {
    EXPECT_FALSE(snapshot.runIfRequested());
    platform.environment.set("VUZE_STACK_POPUP_SNAPSHOT", "");
    EXPECT_FALSE(snapshot.runIfRequested());
    // A folder that does not exist gives a fan of only its "Open in Finder" item.
    platform.environment.set("VUZE_STACK_POPUP_SNAPSHOT", "fan:/no/such/folder");
    ASSERT_TRUE(snapshot.runIfRequested());
    platform.clock.advance(6);
    platform.scheduler.runDue();
    const auto text = lines(output() / "corvelle-stack-popup.txt");
    ASSERT_EQ(text.size(), 2u);
    EXPECT_TRUE(text[0].starts_with("fan 1 items, box (")) << text[0];
}

} // namespace
} // namespace wrenfold
