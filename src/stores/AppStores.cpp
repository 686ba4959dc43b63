#include "stores/AppStores.h"

#include "platform/BundleIdentifiers.h"
#include "platform/DispatchQueue.h"
#include "platform/Processes.h"
#include "stores/AppMembershipController.h"
#include "stores/AppSettingsStore.h"
#include "stores/BadgeStore.h"
#include "stores/DisplayTopologyStore.h"
#include "stores/DrawerOrderStore.h"
#include "stores/DrawerStore.h"
#include "stores/GlobalHotKeyMonitor.h"
#include "stores/GlobalHotKeyShortcut.h"
#include "stores/KeptAppStore.h"
#include "stores/KeptLaunchCommands.h"
#include "stores/LauncherBadgeReader.h"
#include "stores/MessagingAppStore.h"
#include "stores/RunningApplicationStore.h"
#include "stores/StripOrderStore.h"
#include "stores/VuzeBadgeReader.h"

#include <algorithm>

namespace wrenfold {

AppStores::AppStores(Services services)
    : clock_(services.clock), defaults_(services.defaults), processes_(services.processes),
      hotKeys_(services.hotKeys), scheduler_(services.scheduler), log_(services.log),
      inventoryLog_(services.inventoryLog),
      displayTopology_(std::make_unique<DisplayTopologyStore>(std::move(services.topology))),
      drawer_(std::make_unique<DrawerStore>(services.defaults, services.log)),
      messaging_(std::make_unique<MessagingAppStore>(services.defaults, services.workspace)),
      badgeReaderQueue_(services.queues.make(std::string(platform::kBundleIdentifier) + ".badge-reader",
                                             platform::QueueKind::serial,
                                             platform::QualityOfService::utility)),
      badges_(std::make_unique<BadgeStore>(
          services.launcherBadges
              ? std::shared_ptr<const VuzeBadgeReading>(
                    std::make_shared<LauncherBadgeReader>(*services.launcherBadges))
              : std::make_shared<VuzeBadgeReader>(services.accessibility, services.workspace),
          *badgeReaderQueue_, services.scheduler, services.clock, services.log,
          BadgeSwitches::fromEnvironment(services.environment))),
      kept_(std::make_unique<KeptAppStore>(services.defaults, services.log)),
      keptLaunchCommands_(
          std::make_unique<KeptLaunchCommands>(services.defaults, services.workspace, *kept_, services.log)),
      drawerOrder_(std::make_unique<DrawerOrderStore>(services.defaults)),
      settings_(std::make_unique<AppSettingsStore>(services.defaults)),
      running_(std::make_unique<RunningApplicationStore>(
          services.workspace, services.scheduler, services.clock, services.log,
          RunningApplicationStore::liveGenerationProvider(services.processes))) {
    if (services.sessionEvents)
        running_->followSession(*services.sessionEvents);
}

AppStores::~AppStores() = default;

StripOrderStore& AppStores::stripOrder() {
    if (stripOrder_)
        return *stripOrder_;
    StripOrderStore::Providers providers;
    providers.keptIDs = [kept = kept_.get()] {
        const auto& ids = kept->bundleIDs();
        return StripOrderStore::KeySet(ids.begin(), ids.end());
    };
    providers.stableKeptOrder = [kept = kept_.get(), messaging = messaging_.get()] {
        std::vector<std::string> order;
        const auto& messagingIDs = messaging->bundleIDs();
        for (const auto& id : kept->bundleIDs()) {
            if (std::find(messagingIDs.begin(), messagingIDs.end(), id) == messagingIDs.end())
                order.push_back(id);
        }
        return order;
    };
    // The kernel's own record: the wall date less the uptime would move after a sleep or a clock step and
    // discard the saved order.
    providers.bootTime = [&processes = processes_] { return processes.bootTime().value_or(0); };
    stripOrder_ = std::make_unique<StripOrderStore>(defaults_, clock_, std::move(providers), inventoryLog_);
    return *stripOrder_;
}

AppMembershipController& AppStores::membership() {
    if (!membership_)
        membership_ = std::make_unique<AppMembershipController>(*kept_, *drawer_);
    return *membership_;
}

void AppStores::createEdgeToggleHotKey(std::function<void()> pressed, bool olderCopyQuitting) {
    auto shortcut = GlobalHotKeyShortcut::defaultShortcut();
    if (const auto& stored = settings_->edgeToggleShortcut()) {
        shortcut.keyCode = stored->keyCode;
        shortcut.carbonModifiers = stored->carbonModifiers;
        shortcut.displayGlyphs = stored->glyphs;
    }
    edgeToggleHotKey_ =
        std::make_unique<GlobalHotKeyMonitor>(shortcut, hotKeys_, scheduler_, std::move(pressed));
    edgeToggleHotKey_->registerAtLaunch(log_, olderCopyQuitting);
}

} // namespace wrenfold
