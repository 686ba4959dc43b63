#include "platform/host/FreedesktopFinderScripting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace wrenfold {
namespace {

using platform::FreedesktopFinderScripting;

struct FreedesktopTrashTest : ::testing::Test {
    testing::TempDir home;
    FreedesktopFinderScripting trash{home.path()};

    std::filesystem::path file(const std::string& relative) {
        const auto path = home.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << relative;
        return path;
    }
};

TEST_F(FreedesktopTrashTest, itemsMoveInWithTheirRecordAndNeverReplaceOneAnother) {
    EXPECT_EQ(trash.countTrashItems(), 0); // no Trash folder yet: empty
    ASSERT_TRUE(trash.trashItem(file("a/report.txt")));
    ASSERT_TRUE(trash.trashItem(file("b/report.txt")));
    std::filesystem::create_directories(home.path() / "Folder");
    ASSERT_TRUE(trash.trashItem(home.path() / "Folder"));
    EXPECT_EQ(trash.countTrashItems(), 3);
    EXPECT_TRUE(std::filesystem::exists(trash.filesFolder() / "report.txt"));
    EXPECT_TRUE(std::filesystem::exists(trash.filesFolder() / "report.txt.2"));

    std::ifstream record(trash.infoFolder() / "report.txt.trashinfo");
    std::string header, path;
    std::getline(record, header);
    std::getline(record, path);
    EXPECT_EQ(header, "[Trash Info]");
    EXPECT_EQ(path, "Path=" + (home.path() / "a/report.txt").string());
    EXPECT_EQ(std::filesystem::status(trash.trashFolder()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    const auto urls = trash.trashItemURLs();
    ASSERT_TRUE(urls);
    EXPECT_EQ(urls->size(), 3u);
    EXPECT_EQ(std::ranges::count_if(*urls, [](const std::string& url) { return url.ends_with("Folder/"); }),
              1);

    EXPECT_EQ(trash.emptyTrash(false), 0);
    EXPECT_EQ(trash.countTrashItems(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(trash.infoFolder()));
}

TEST_F(FreedesktopTrashTest, aMissingItemIsRefusedAndLeavesNoRecord) {
    EXPECT_FALSE(trash.trashItem(home.path() / "nothing"));
    EXPECT_NE(trash.deleteItems({(home.path() / "nothing").string()}, false), 0);
    EXPECT_FALSE(std::filesystem::exists(trash.infoFolder() / "nothing.trashinfo"));
    // No Finder to script on this machine.
    EXPECT_EQ(trash.openTrash(), platform::appleevent::kProcessNotFound);
    EXPECT_EQ(trash.reopen(), platform::appleevent::kProcessNotFound);
}

} // namespace
} // namespace wrenfold
