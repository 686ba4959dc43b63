#include "folders/PinnedFolderStore.h"
#include "platform/host/FreedesktopFinderScripting.h"
#include "stores/AppSettingsStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "strip/StripChip.h"
#include "support/SimDesktopTest.h"
#include "trash/ShelfStore.h"
#include "trash/TrashAndShelfAssembly.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace wrenfold {
namespace {

// The assembly alone over a simulated desktop: what it hands out (menus, work that comes back from its queue)
// may outlive it, and must then do nothing.
struct TrashAndShelfAssemblyTest : testing::SimDesktopTest {
    AppSettingsStore settings{platform.defaults};
    PinnedFolderStore folders{platform.defaults, platform.log, platform.paths.home().string()};
    KeptAppStore kept{platform.defaults, platform.log};
    DrawerStore drawer{platform.defaults, platform.log};

    std::unique_ptr<TrashAndShelfAssembly> make() {
        return std::make_unique<TrashAndShelfAssembly>(TrashAndShelfAssembly::Services{
            .clock = platform.clock,
            .scheduler = platform.scheduler,
            .queues = platform.queues,
            .log = platform.log,
            .environment = platform.environment,
            .paths = platform.paths,
            .defaults = platform.defaults,
            .workspace = workspace,
            .settings = settings,
            .folders = folders,
            .kept = kept,
            .drawer = drawer,
            .finder = std::make_shared<platform::FreedesktopFinderScripting>(platform.paths.homeTrash()),
            .confirmAlert = {},
            .presentAlert = {},
            // Nothing here opens the Trash's window.
            .runtime = []() -> AppRuntime& { std::abort(); },
            .bundleIdentifierAt = [](const std::string&) { return std::optional<std::string>(); }});
    }
    static StripChip chip(StripChip::Kind kind) {
        StripChip made;
        made.kind = kind;
        return made;
    }
};

TEST_F(TrashAndShelfAssemblyTest, itsMenusAndDropsActWhileItLivesAndNotOnceItIsGone) {
    auto assembly = make();
    assembly->shelfStore().add({"/parked"});
    auto menu = assembly->zoneChipMenu(chip(StripChip::Kind::shelf), {});
    ASSERT_TRUE(menu && menu->item("Clear Shelf"));
    menu->item("Clear Shelf")->invoke();
    EXPECT_TRUE(assembly->shelfStore().itemPaths().empty());

    // A menu still open and a drop still being sorted when the assembly goes.
    assembly->shelfStore().add({"/parked"});
    menu = assembly->zoneChipMenu(chip(StripChip::Kind::shelf), {});
    const auto file = platform.paths.home() / "report.txt";
    std::ofstream(file) << "report";
    assembly->dropOnTrash({file.string()});
    assembly.reset();
    menu->item("Clear Shelf")->invoke();
    platform.settle();
    EXPECT_TRUE(std::filesystem::exists(file));
}

} // namespace
} // namespace wrenfold
