#include "platform/x11/NetWmIcon.h"

#include <gtest/gtest.h>

#include <vector>

namespace wrenfold::platform {
namespace {

// Appends a square icon of `size` filled with `argb`.
void addIcon(std::vector<std::uint32_t>& data, std::uint32_t size, std::uint32_t argb) {
    data.push_back(size);
    data.push_back(size);
    data.insert(data.end(), std::size_t{size} * size, argb);
}

TEST(NetWmIcon, PicksTheSmallestIconThatCoversTheWantedSizeElseTheLargest) {
    std::vector<std::uint32_t> data;
    addIcon(data, 16, 0xffff0000);
    addIcon(data, 64, 0xff00ff00);
    addIcon(data, 32, 0x800000ff);

    const auto medium = imageFromNetWmIcon(data, 24);
    ASSERT_TRUE(medium);
    EXPECT_EQ(medium->size(), QSize(32, 32));
    EXPECT_EQ(medium->pixelColor(31, 31), QColor(0, 0, 255, 128)); // straight alpha, as the property holds it
    EXPECT_EQ(imageFromNetWmIcon(data, 48)->size(), QSize(64, 64));
    EXPECT_EQ(imageFromNetWmIcon(data, 256)->size(), QSize(64, 64));
    EXPECT_EQ(imageFromNetWmIcon(data, 16)->pixelColor(0, 0), QColor(Qt::red));
}

// Sizes alone decide: a list's entries are framed by their headers before any pixels are read.
TEST(NetWmIcon, PassesOverEntriesLargerThanAChipDraws) {
    const std::vector<NetWmIconEntry> entries{
        {16, 16, 2}, {4096, 4096, 260}, {513, 64, 16777478}, {64, 1024, 16810312}};
    EXPECT_EQ(chooseNetWmIcon(entries, 64), (NetWmIconEntry{16, 16, 2}));
    const std::vector<NetWmIconEntry> withLargest{{16, 16, 2}, {512, 512, 260}, {4096, 4096, 262406}};
    EXPECT_EQ(chooseNetWmIcon(withLargest, 64), (NetWmIconEntry{512, 512, 260}));
    EXPECT_EQ(chooseNetWmIcon(withLargest, 8), (NetWmIconEntry{16, 16, 2}));
    EXPECT_EQ(chooseNetWmIcon(std::vector<NetWmIconEntry>{{4096, 4096, 2}}, 64), std::nullopt);
}

TEST(NetWmIcon, KeepsRowsAndSkipsWhatCannotBeFramed) {
    std::vector<std::uint32_t> data{2, 1, 0xffff0000, 0xff0000ff}; // a 2×1 icon: red, then blue
    const auto wide = imageFromNetWmIcon(data, 1);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(wide->pixelColor(1, 0), QColor(Qt::blue));

    std::vector<std::uint32_t> truncated = data;
    truncated.insert(truncated.end(), {128, 128, 0xff00ff00}); // claims far more pixels than follow
    EXPECT_EQ(imageFromNetWmIcon(truncated, 128)->size(), QSize(2, 1));

    EXPECT_EQ(imageFromNetWmIcon({}, 32), std::nullopt);
    EXPECT_EQ(imageFromNetWmIcon(std::vector<std::uint32_t>{0, 5}, 32), std::nullopt);
    EXPECT_EQ(imageFromNetWmIcon(std::vector<std::uint32_t>{0xffffffff, 0xffffffff, 1}, 32), std::nullopt);
    EXPECT_EQ(imageFromNetWmIcon(std::vector<std::uint32_t>{4, 4, 1, 2}, 32), std::nullopt);
}

} // namespace
} // namespace wrenfold::platform
