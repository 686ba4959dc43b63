#include "folders/PinnedFolderStore.h"

#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "stores/StoredStringList.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace wrenfold {
namespace {

using platform::PropertyArray;
using platform::PropertyDictionary;
using Paths = std::vector<std::string>;

// A store over in-memory defaults; `reload()` reads what the last one wrote, as the next launch would.
class PinnedFolderStoreTest : public ::testing::Test {
protected:
    PinnedFolderStore& make() {
        store_ = std::make_unique<PinnedFolderStore>(defaults_, log_, "/home/u");
        return *store_;
    }
    PinnedFolderStore& pin(const Paths& paths) {
        storeStringList(defaults_, PinnedFolderStore::kPathsKey, paths);
        return make();
    }
    Paths storedPaths() const {
        return storedStringList(defaults_, PinnedFolderStore::kPathsKey).value_or(Paths{"<absent>"});
    }

    platform::MemoryUserDefaults defaults_;
    platform::CapturingSystemLog log_;
    std::unique_ptr<PinnedFolderStore> store_;
};

TEST_F(PinnedFolderStoreTest, InsertTreatsTheIndexAsAGapOfTheListBeforeTheMove) {
    struct Case {
        std::string path;
        std::int64_t index;
        Paths expected;
    };
    const Case cases[] = {
        {"/B", 3, {"/A", "/C", "/B", "/D"}},        {"/D", 0, {"/D", "/A", "/B", "/C"}},
        {"/E", -5, {"/E", "/A", "/B", "/C", "/D"}}, {"/E", 99, {"/A", "/B", "/C", "/D", "/E"}},
        {"/B", 1, {"/A", "/B", "/C", "/D"}},        {"/B", 2, {"/A", "/B", "/C", "/D"}},
    };
    for (const auto& c : cases) {
        auto& store = pin({"/A", "/B", "/C", "/D"});
        store.insert(c.path, c.index);
        EXPECT_EQ(store.folderPaths(), c.expected) << c.path << " at " << c.index;
        EXPECT_EQ(storedPaths(), c.expected);
    }
}

TEST_F(PinnedFolderStoreTest, NoChangeMeansNoWriteAndNoSignal) {
    auto& store = pin({"/A", "/B"});
    store.setSortOrder(FolderSortOrder::name, "/A");
    defaults_.remove(PinnedFolderStore::kPathsKey);
    defaults_.remove(PinnedFolderStore::kSortOrdersKey);
    int paths = 0;
    int sorts = 0;
    QObject::connect(&store, &PinnedFolderStore::folderPathsChanged, [&] { ++paths; });
    QObject::connect(&store, &PinnedFolderStore::sortOrdersChanged, [&] { ++sorts; });

    store.insert("/A", 0);        // already there
    store.append("/B/");          // already pinned, in another spelling
    store.append("");             // empty
    store.move("/A", "/A", true); // onto itself
    store.move("/A", "/Elsewhere", false);
    store.setSortOrder(FolderSortOrder::name, "/A");

    EXPECT_EQ(paths, 0);
    EXPECT_EQ(sorts, 0);
    EXPECT_FALSE(defaults_.object(PinnedFolderStore::kPathsKey));
    EXPECT_FALSE(defaults_.object(PinnedFolderStore::kSortOrdersKey));
}

TEST_F(PinnedFolderStoreTest, PathsAreStandardizedBeforeTheyAreStoredFoundAndRemoved) {
    auto& store = make();
    int paths = 0;
    QObject::connect(&store, &PinnedFolderStore::folderPathsChanged, [&] { ++paths; });
    store.append("~/Downloads/");
    store.append("/srv//shared/./x/../docs");
    EXPECT_EQ(store.folderPaths(), (Paths{"/home/u/Downloads", "/srv/shared/docs"}));
    EXPECT_EQ(paths, 2);

    store.setViewMode(FolderViewMode::grid, "/home/u/Downloads");
    EXPECT_EQ(store.viewMode("~/Downloads///"), FolderViewMode::grid);
    store.remove("~/Downloads/");
    EXPECT_EQ(storedPaths(), (Paths{"/srv/shared/docs"}));
    EXPECT_TRUE(store.viewModes().empty());
}

TEST_F(PinnedFolderStoreTest, StoredPathsAreStandardizedAndOnlyLocalOnesArePinnedOnce) {
    storeStringList(defaults_, PinnedFolderStore::kPathsKey,
                    {"/A", "smb://server/share", "relative/dir", "/a/../../..", std::string("/x\0y", 4), "",
                     "/A/", "/B//", "~/C", "/home/u/C"});
    storeStringList(defaults_, PinnedFolderStore::kUnopenedSeedsKey, {"/B", "/B/.", std::string("/\0", 2)});
    auto& store = make();
    EXPECT_EQ(store.folderPaths(), (Paths{"/A", "/", "/B", "/home/u/C"}));
    EXPECT_EQ(store.unopenedSeedPaths(), (std::set<std::string>{"/B"}));
    EXPECT_EQ(log_.count("not a local path"), 5u);
    EXPECT_EQ(log_.count("listed before"), 3u);

    store.append("https://example.com/folder");
    store.insert("file:relative", 0);
    store.append(std::string("/y\0", 3));
    EXPECT_EQ(store.folderPaths(), (Paths{"/A", "/", "/B", "/home/u/C"}));
    EXPECT_EQ(log_.count("not a local path"), 8u);
}

TEST_F(PinnedFolderStoreTest, RemoveDropsEveryCopyTheModesAndTheSeedMark) {
    auto& store = pin({"/A", "/B", "/A"});
    store.setSortOrder(FolderSortOrder::kind, "/A");
    store.setDisplayMode(FolderDisplayMode::folder, "/A");
    store.setViewMode(FolderViewMode::fan, "/A");
    store.setViewMode(FolderViewMode::list, "/B");
    store.setUnopenedSeedPaths({"/A", "/B"});

    EXPECT_EQ(store.folderPaths(), (Paths{"/A", "/B"})) << "a stored copy is read once";

    store.remove("/A");
    EXPECT_EQ(storedPaths(), (Paths{"/B"}));
    EXPECT_EQ(store.sortOrder("/A"), FolderSortOrder::dateAdded);
    EXPECT_EQ(store.displayMode("/A"), FolderDisplayMode::stack);
    EXPECT_EQ(store.viewMode("/A"), FolderViewMode::automatic);
    EXPECT_EQ(defaults_.dictionaryForKey(PinnedFolderStore::kSortOrdersKey), PropertyDictionary{});
    EXPECT_EQ(defaults_.dictionaryForKey(PinnedFolderStore::kViewModesKey),
              (PropertyDictionary{{"/B", "list"}}));
    EXPECT_EQ(storedStringList(defaults_, PinnedFolderStore::kUnopenedSeedsKey), Paths{"/B"});

    // Removing a folder that is not pinned still rewrites the list.
    defaults_.remove(PinnedFolderStore::kPathsKey);
    store.remove("/Z");
    EXPECT_EQ(storedPaths(), (Paths{"/B"}));
}

TEST_F(PinnedFolderStoreTest, StoredModesRoundTripAndADamagedEntryIsDroppedAlone) {
    {
        auto& store = make();
        store.append("/A");
        store.append("/B");
        store.setSortOrder(FolderSortOrder::name, "/A");
        store.setSortOrder(FolderSortOrder::dateAdded, "/B"); // the default, stored explicitly
        store.setDisplayMode(FolderDisplayMode::folder, "/A");
        store.setViewMode(FolderViewMode::grid, "/B");
        store.move("/B", "/A", false);
    }
    auto& reloaded = make();
    EXPECT_EQ(reloaded.folderPaths(), (Paths{"/B", "/A"}));
    EXPECT_EQ(reloaded.sortOrders(), (PinnedFolderStore::ModeMap{{"/A", "name"}, {"/B", "dateAdded"}}));
    EXPECT_EQ(reloaded.displayMode("/A"), FolderDisplayMode::folder);
    EXPECT_EQ(reloaded.viewMode("/B"), FolderViewMode::grid);

    defaults_.set(PinnedFolderStore::kSortOrdersKey, PropertyDictionary{{"/A", "kind"}, {"/B", 7}});
    defaults_.set(PinnedFolderStore::kDisplayModesKey, PropertyDictionary{{"/A", "Folder"}});
    defaults_.set(PinnedFolderStore::kViewModesKey, PropertyDictionary{{"/A", "carousel"}, {"/B", "fan"}});
    auto& damaged = make();
    EXPECT_EQ(damaged.sortOrder("/A"), FolderSortOrder::kind);
    EXPECT_EQ(damaged.sortOrder("/B"), FolderSortOrder::dateAdded);
    EXPECT_EQ(damaged.displayMode("/A"), FolderDisplayMode::stack); // letter case counts
    EXPECT_EQ(damaged.viewMode("/A"), FolderViewMode::automatic);
    EXPECT_EQ(damaged.viewMode("/B"), FolderViewMode::fan);

    defaults_.set(PinnedFolderStore::kPathsKey, PropertyArray{"/A", 3});
    EXPECT_TRUE(make().folderPaths().empty());
}

TEST_F(PinnedFolderStoreTest, APristineInstallSeedsDownloadsOnce) {
    auto& store = make();
    store.seedDefaultFolder(InstallLineage::pristine, "/home/u/Downloads/");
    EXPECT_EQ(store.folderPaths(), (Paths{"/home/u/Downloads"}));
    EXPECT_TRUE(store.isUnopenedSeed("~/Downloads"));
    EXPECT_EQ(storedStringList(defaults_, PinnedFolderStore::kUnopenedSeedsKey), Paths{"/home/u/Downloads"});

    store.remove("/home/u/Downloads"); // an empty list is stored: the user chose no folders
    make().seedDefaultFolder(InstallLineage::pristine, "/home/u/Downloads");
    EXPECT_TRUE(store_->folderPaths().empty());

    platform::MemoryUserDefaults other;
    PinnedFolderStore prior{other, log_, "/home/u"};
    prior.seedDefaultFolder(InstallLineage::priorUse, "/home/u/Downloads");
    prior.seedDefaultFolder(InstallLineage::pristine, std::nullopt);
    EXPECT_TRUE(prior.folderPaths().empty());
    EXPECT_FALSE(other.object(PinnedFolderStore::kPathsKey));
}

TEST_F(PinnedFolderStoreTest, UnopenedSeedsAreStoredSorted) {
    auto& store = make();
    store.setUnopenedSeedPaths({"/b", "/a", "/c"});
    EXPECT_EQ(storedStringList(defaults_, PinnedFolderStore::kUnopenedSeedsKey), (Paths{"/a", "/b", "/c"}));
    EXPECT_EQ(make().unopenedSeedPaths(), (std::set<std::string>{"/a", "/b", "/c"}));
}

} // namespace
} // namespace wrenfold
