#include "platform/FileNames.h"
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
    FreedesktopFinderScripting trash{home.path() / ".local/share/Trash"};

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

std::string recordPath(const std::filesystem::path& record) {
    std::ifstream in(record);
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with("Path="))
            return line.substr(5);
    return {};
}

TEST_F(FreedesktopTrashTest, awkwardNamesAreStoredUnderAFreeNameThatFitsAndRecordedByteForByte) {
    // An item left in files/ without its record.
    std::filesystem::create_directories(trash.filesFolder());
    std::ofstream(trash.filesFolder() / "a.txt") << "leftover";
    const std::string notUtf8 = "caf\xe9 \xff.txt";
    const std::string longest = std::string(244, 'x') + "\u00e9\u00e9\u00e9a.txt"; // 255 bytes
    const struct {
        std::string name;
        std::string stored;
        std::string encoded;
    } cases[] = {
        {"a.txt", "a.txt.2", "a.txt"},
        {notUtf8, notUtf8, "caf%E9%20%FF.txt"},
        // 245 bytes: the record's ".trashinfo" takes the other 10, and "é" is not cut in half.
        {longest, std::string(244, 'x'), std::string(244, 'x') + "%C3%A9%C3%A9%C3%A9a.txt"},
    };
    for (const auto& c : cases) {
        const auto item = file("d/" + c.name);
        ASSERT_TRUE(trash.trashItem(item)) << c.stored;
        EXPECT_FALSE(std::filesystem::exists(item)) << c.stored;
        EXPECT_TRUE(std::filesystem::exists(trash.filesFolder() / c.stored)) << c.stored;
        EXPECT_EQ(recordPath(trash.infoFolder() / (c.stored + ".trashinfo")),
                  (home.path() / "d").string() + "/" + c.encoded);
    }
    std::ifstream leftover(trash.filesFolder() / "a.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(leftover), {}), "leftover");

    // The listing names each stored file exactly.
    const auto urls = trash.trashItemURLs();
    ASSERT_TRUE(urls);
    EXPECT_EQ(urls->size(), 4u);
    for (const auto& url : *urls) {
        const auto path = platform::pathOfFileURL(url);
        ASSERT_TRUE(path) << url;
        EXPECT_TRUE(std::filesystem::exists(*path)) << url;
        EXPECT_EQ(path->parent_path(), trash.filesFolder()) << url;
    }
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
