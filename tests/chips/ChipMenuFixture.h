#pragma once

#include "chips/AppMenuFragments.h"
#include "chips/ChipMenus.h"
#include "chips/DocumentUsageStore.h"
#include "platform/Volumes.h"
#include "platform/sim/SimFileOpener.h"
#include "platform/sim/SimRecentDocuments.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "support/SimDesktopTest.h"

namespace wrenfold::testing {

// A desktop, the membership stores, the recent-documents lists and the menu fragments over them.
struct ChipMenuTest : SimDesktopTest {
    platform::SimRecentDocuments recent;
    platform::SimFileOpener opener;
    KeptAppStore kept{platform.defaults, platform.log};
    MessagingAppStore messaging{platform.defaults, workspace};
    DocumentUsageStore usage{{platform.clock, platform.scheduler, platform.queues, platform.paths,
                              platform.log, recent, workspace, platform::removableVolumeRoots()}};
    AppMenuFragments fragments{{workspace, desktop.processes(), platform.scheduler, recent, opener, server,
                                &usage, std::string(platform::kBundleIdentifier)}};

    static std::vector<std::string> titles(const MenuModel& menu) { return menu.titles(); }
    static void choose(const MenuModel& menu, const std::string& title) {
        const auto* item = menu.item(title);
        ASSERT_NE(item, nullptr) << title;
        item->invoke();
    }
};

} // namespace wrenfold::testing
