#include "folders/FolderContentsLoader.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace wrenfold {
namespace {

namespace fs = std::filesystem;
using FolderContentsLoader::Entry;
using platform::Date;

std::vector<std::string> names(const std::vector<Entry>& entries) {
    std::vector<std::string> result;
    for (const auto& entry : entries)
        result.push_back(entry.name);
    return result;
}

Entry entry(std::string name, std::optional<Date> added = {}, std::optional<Date> modified = {},
            std::optional<Date> created = {}, bool isDirectory = false) {
    Entry result;
    result.url = "/f/" + name;
    result.name = std::move(name);
    result.isDirectory = isDirectory;
    result.dateAdded = added;
    result.dateModified = modified;
    result.dateCreated = created;
    return result;
}

class FolderContentsLoaderTest : public ::testing::Test {
protected:
    void touch(const fs::path& file) { std::ofstream(tree / file) << "x"; }
    testing::TempDir tree;
};

TEST_F(FolderContentsLoaderTest, ListsVisibleItemsWithPackagesAndLinksAsSingleItems) {
    touch("report.pdf");
    touch(".hidden");
    fs::create_directories(tree / "Editor.app" / "Contents");
    fs::create_directory(tree / "Projects");
    fs::create_directory(tree / ".config");
    fs::create_symlink(tree / "Projects", tree / "Projects link");
    fs::last_write_time(tree / "report.pdf", fs::file_time_type::clock::now() - std::chrono::hours(48));

    auto listed = FolderContentsLoader::listEntries(tree.path());
    ASSERT_TRUE(listed);
    const auto byName = FolderContentsLoader::sorted(*listed, FolderSortOrder::name);
    ASSERT_EQ(names(byName),
              (std::vector<std::string>{"Editor.app", "Projects", "Projects link", "report.pdf"}));

    const auto& app = byName[0];
    EXPECT_TRUE(app.isDirectory && app.isPackage && !app.isAlias);
    EXPECT_TRUE(byName[1].isDirectory && !byName[1].isPackage);
    EXPECT_TRUE(byName[2].isAlias && !byName[2].isDirectory);
    const auto& pdf = byName[3];
    EXPECT_EQ(pdf.url, tree / "report.pdf");
    EXPECT_TRUE(pdf.isAccessible && !pdf.isDirectory);
    ASSERT_TRUE(pdf.dateModified && pdf.dateAdded);
    EXPECT_LT(*pdf.dateModified, *pdf.dateAdded); // put into the folder after its contents were written
}

TEST_F(FolderContentsLoaderTest, AFolderThatCannotBeListedGivesItsError) {
    touch("plain");
    EXPECT_EQ(FolderContentsLoader::listEntries(tree / "missing").error(),
              std::errc::no_such_file_or_directory);
    EXPECT_EQ(FolderContentsLoader::listEntries(tree / "plain").error(), std::errc::not_a_directory);
}

TEST_F(FolderContentsLoaderTest, NamesSortByNumberValueRegardlessOfCase) {
    const std::vector<Entry> entries{entry("File 10"), entry("file 1"), entry("b"), entry("File 2"),
                                     entry("A")};
    EXPECT_EQ(names(FolderContentsLoader::sorted(entries, FolderSortOrder::name)),
              (std::vector<std::string>{"A", "b", "file 1", "File 2", "File 10"}));
}

TEST_F(FolderContentsLoaderTest, DateOrdersAreNewestFirstWithFallbacksAndNameTies) {
    const std::vector<Entry> entries{
        entry("undated b"),
        entry("added 5", Date{5}, Date{50}, Date{1}),
        entry("modified only 7", std::nullopt, Date{7}),
        entry("undated a"),
        entry("added 9 z", Date{9}, std::nullopt, Date{2}),
        entry("added 9 y", Date{9}, Date{1}),
    };
    struct Case {
        FolderSortOrder order;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {FolderSortOrder::dateAdded,
         {"added 9 y", "added 9 z", "modified only 7", "added 5", "undated a", "undated b"}},
        {FolderSortOrder::dateModified,
         {"added 5", "added 9 z", "modified only 7", "added 9 y", "undated a", "undated b"}},
        {FolderSortOrder::dateCreated,
         {"modified only 7", "added 9 z", "added 5", "added 9 y", "undated a", "undated b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(FolderContentsLoader::sorted(entries, c.order)), c.expected) << rawValue(c.order);
}

TEST_F(FolderContentsLoaderTest, KindPutsFoldersFirstThenTypesThenNamesWithoutExtension) {
    const std::vector<Entry> entries{
        entry("notes"),
        entry("b.png"),
        entry("z.zzqx"),
        entry("a.png"),
        entry("Work", {}, {}, {}, true),
        entry("doc.pdf"),
        entry("Editor.app", {}, {}, {}, true),
    };
    EXPECT_EQ(FolderContentsLoader::kindKey(entries[2]), "zzqx");
    EXPECT_EQ(FolderContentsLoader::kindKey(entries[4]), "");
    EXPECT_EQ(FolderContentsLoader::kindKey(entries[3]), "PNG image");
    EXPECT_EQ(
        names(FolderContentsLoader::sorted(entries, FolderSortOrder::kind)),
        (std::vector<std::string>{"Editor.app", "Work", "doc.pdf", "a.png", "b.png", "z.zzqx", "notes"}));
}

TEST_F(FolderContentsLoaderTest, EntriesAtPathsSkipMissingPathsAndMarkUnreadableOnes) {
    touch("kept");
    touch("file");
    fs::create_symlink("loop", tree / "loop"); // resolving through it fails with neither "missing" error
    const auto entries = FolderContentsLoader::entriesAtPaths(
        {(tree / "kept").string(), (tree / "gone").string(), (tree / "file" / "child").string(),
         (tree / "loop" / "child").string()});
    ASSERT_EQ(names(entries), (std::vector<std::string>{"kept", "child"}));
    EXPECT_TRUE(entries[0].isAccessible);
    EXPECT_TRUE(entries[0].dateModified);
    Entry unreadable;
    unreadable.url = tree / "loop" / "child";
    unreadable.name = "child";
    unreadable.isAccessible = false;
    EXPECT_EQ(entries[1], unreadable);
}

} // namespace
} // namespace wrenfold
