#include "folders/PinnedFolderStore.h"
#include "strip/StripAssembly.h"
#include "support/DelegateDesktopTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wrenfold::testing {
namespace {

using StripAssemblyTest = DelegateDesktopTest;

// Files dropped on the folder zone are pinned one after another from the gap they were dropped in; a file
// dropped on a pinned folder's chip goes into that folder; an empty drop changes nothing.
TEST_F(StripAssemblyTest, DropsOnTheFolderZonePinInOrderAndDropsOnAFolderMoveIntoIt) {
    auto& app = startDelegate();
    const auto home = platform.paths.home();
    for (const auto* name : {"Inbox", "Projects", "Archive"})
        std::filesystem::create_directories(home / name);
    auto& pinned = app.pinnedFolderStore();
    pinned.insert((home / "Inbox").string(), 0);
    const auto before = pinned.folderPaths();

    app.strips().commitStripDrop(StripDropRouting::Pin{0},
                                 {(home / "Projects").string(), (home / "Archive").string()});
    auto expected = before;
    expected.insert(expected.begin(), {(home / "Projects").string(), (home / "Archive").string()});
    EXPECT_EQ(pinned.folderPaths(), expected);

    app.strips().commitStripDrop(StripDropRouting::Pin{0}, {});
    EXPECT_EQ(pinned.folderPaths(), expected);

    const auto note = home / "note.txt";
    std::ofstream(note) << "kept";
    app.strips().commitStripDrop(StripDropRouting::MoveInto{(home / "Inbox").string()}, {note.string()});
    run(1.0);
    EXPECT_FALSE(std::filesystem::exists(note));
    EXPECT_TRUE(std::filesystem::exists(home / "Inbox" / "note.txt"));
}

} // namespace
} // namespace wrenfold::testing
