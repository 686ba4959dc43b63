#include "runtime/AppRuntime.h"

#include "inventory/AppTracker.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "runtime/DebugRuntimeState.h"
#include "runtime/DebugSnapshotExport.h"
#include "runtime/IntentExecution.h"
#include "runtime/LaunchSessions.h"
#include "runtime/TitleSettling.h"
#include "runtime/WholeMilliseconds.h"
#include "runtime/WindowDisplayMoves.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace wrenfold {

namespace {

// Whether two publications' chips carry the same ids and titles in the same order; an item the later
// publication kept is the earlier one itself.
bool sameChipTitles(const std::vector<SharedStripItem>& before, const std::vector<SharedStripItem>& after) {
    return std::ranges::equal(before, after, [](const SharedStripItem& a, const SharedStripItem& b) {
        return a.shared() == b.shared() ||
               (a->isAppLevelFallback == b->isAppLevelFallback && a->id == b->id && a->title == b->title);
    });
}

} // namespace

AppRuntime::AppRuntime(Services services, std::function<bool()> isAccessibilityTrusted,
                       std::shared_ptr<DebugRuntimeState> debugState, QObject* parent)
    : QObject(parent), clock_(services.inventory.clock), scheduler_(services.inventory.scheduler),
      queues_(services.inventory.queues),
      switches_(RuntimeSwitches::fromEnvironment(services.inventory.environment)),
      isAccessibilityTrusted_(std::move(isAccessibilityTrusted)),
      debugState_(debugState ? std::move(debugState) : std::make_shared<DebugRuntimeState>()),
      tracker_(std::make_unique<AppTracker>(services.inventory)),
      launchSessions_(makeLaunchSessions(services)), intents_(makeIntentExecution(services)),
      titleSettling_(makeTitleSettling()), appearance_(makeAppearanceActivation(services)),
      displayMoves_(makeWindowDisplayMoves(services)),
      debugSnapshotExport_(std::make_unique<DebugSnapshotExport>(
          DebugSnapshotExport::Services{.accessibility = services.inventory.accessibility,
                                        .clock = clock_,
                                        .workspace = services.inventory.workspace,
                                        .windowServer = services.inventory.windowServer,
                                        .processes = services.inventory.processes,
                                        .paths = services.paths,
                                        .systemLog = services.inventory.systemLog})) {}

std::unique_ptr<LaunchSessions> AppRuntime::makeLaunchSessions(const Services& services) {
    const auto& printLine = services.inventory.printLine;
    std::function<void(const std::string&)> trace;
    if (switches_.launchTraceEnabled && printLine)
        trace = [printLine](const std::string& line) { printLine("[launch] " + line); };
    return std::make_unique<LaunchSessions>(
        LaunchSessions::Services{.clock = clock_,
                                 .scheduler = scheduler_,
                                 .workspace = services.inventory.workspace,
                                 .processes = services.inventory.processes,
                                 .systemLog = services.inventory.systemLog,
                                 .launcher = services.launcher},
        LaunchSessions::Hooks{.trace = std::move(trace),
                              .published = [this]() -> const VuzeSnapshot& { return snapshot(); },
                              .bundleIDsChanged = [this] { Q_EMIT launchingBundleIDsChanged(); },
                              .launchCommand = services.launchCommand});
}

std::unique_ptr<IntentExecution> AppRuntime::makeIntentExecution(const Services& services) {
    return std::make_unique<IntentExecution>(
        IntentExecution::Services{
            .clock = clock_,
            .scheduler = scheduler_,
            .workspace = services.inventory.workspace,
            .systemLog = services.inventory.systemLog,
            .environment = services.inventory.environment,
            .accessibility = services.inventory.accessibility,
            .windowServer = services.inventory.windowServer,
            .processes = services.inventory.processes,
            .elementCache = services.inventory.elementCache,
            .openFinderWindow = services.openFinderWindow,
            .clickTrace = services.clickTrace,
            .hoverTrace = services.hoverTrace,
            .debugState = *debugState_,
            .published = tracker_->published(),
            .windowActionQueue = [this]() -> platform::DispatchQueue& { return windowActionQueue(); }},
        IntentExecution::Hooks{.switches = switches_,
                               .isStarted = [this] { return isStarted(); },
                               .optimisticStatesChanged = [this] { Q_EMIT optimisticStatesChanged(); }});
}

std::unique_ptr<TitleSettling> AppRuntime::makeTitleSettling() {
    return std::make_unique<TitleSettling>(
        TitleSettling::Services{.clock = clock_, .scheduler = scheduler_, .items = items_},
        TitleSettling::Hooks{.enabled = switches_.titleSettleEnabled,
                             .isStarted = [this] { return isStarted(); },
                             .heldTitlesChanged = [this] { Q_EMIT heldLabelTitlesChanged(); }});
}

std::unique_ptr<AppearanceActivation> AppRuntime::makeAppearanceActivation(const Services& services) {
    return std::make_unique<AppearanceActivation>(
        AppearanceActivation::Services{.clock = clock_,
                                       .scheduler = scheduler_,
                                       .systemLog = services.inventory.systemLog,
                                       .published = tracker_->published()},
        AppearanceActivation::Hooks{.chipProbeEnabled = switches_.chipProbeEnabled,
                                    .activate = [this](const WindowID& windowID) {
                                        intents_->performIntent(UserIntentAction::activate, windowID);
                                    }});
}

std::unique_ptr<WindowDisplayMoves> AppRuntime::makeWindowDisplayMoves(const Services& services) {
    return std::make_unique<WindowDisplayMoves>(
        WindowDisplayMoves::Services{
            .tracker = *tracker_,
            .accessibility = services.inventory.accessibility,
            .clock = clock_,
            .scheduler = scheduler_,
            .systemLog = services.inventory.systemLog,
            .displayTableProvider = services.inventory.displayTableProvider,
            .published = tracker_->published(),
            .windowActionQueue = [this]() -> platform::DispatchQueue& { return windowActionQueue(); }},
        WindowDisplayMoves::Hooks{.traceEnabled = switches_.displayTraceEnabled,
                                  .homesChanged = [this] { Q_EMIT noWindowHomeByBundleChanged(); }});
}

AppRuntime::~AppRuntime() {
    // Work already scheduled or still on the window-action queue finds the runtime gone and drops its result.
    if (snapshotSubscription_)
        disconnect(*snapshotSubscription_);
    lifetime_.end();
}

void AppRuntime::start() {
    if (isStarted())
        return;
    startedAt_ = clock_.uptime();
    refreshPermissions();
    tracker_->start();

    // Snapshots reach the runtime on a later main-thread turn; one posted before a shutdown and delivered
    // after it belongs to the old subscription and is dropped.
    const auto generation = ++subscriptionGeneration_;
    // A publication schedules one turn that reads the tracker's newest snapshot when it runs, and
    // publications made while that turn waits fold into it: a burst of changes costs one copy and one
    // publication, and a slow turn cannot leave a backlog of outdated snapshots behind it. The turn is a
    // timer rather than posted work, so it comes on a later pass of the event loop than the change that
    // caused it: the tracker's work and the strip's rebuild never add up to one long stall.
    auto deliver = lifetime_.token().guard([this, generation] {
        if (generation != subscriptionGeneration_)
            return;
        snapshotDelivery_.cancel();
        afterPublication(tracker_->publishChanges());
    });
    auto& scheduler = scheduler_;
    auto post = [this, &scheduler, deliver] {
        if (snapshotDelivery_.isActive())
            return;
        snapshotDelivery_ = scheduler.after(0, deliver);
    };
    snapshotDelivery_.cancel();
    snapshotSubscription_ = connect(tracker_.get(), &AppTracker::snapshotChanged, this, post);
    post();
    intents_->updateFeedbackTimer();
}

void AppRuntime::shutdown() {
    tracker_->stop();
    if (snapshotSubscription_)
        disconnect(*snapshotSubscription_);
    snapshotSubscription_.reset();
    ++subscriptionGeneration_;
    intents_->stop();
    titleSettling_->cancel();
    appearance_->cancel();
    launchSessions_->cancelAll();
}

void AppRuntime::applySnapshot(const VuzeSnapshot& latest) {
    afterPublication(tracker_->publish(latest));
}

void AppRuntime::afterPublication(SnapshotPublication::Outcome outcome) {
    hasPublished_ = true;
    const auto& snapshot = this->snapshot();
    bool chipTitlesChanged = false;
    // The chips before the publication, for settling only the chips that changed.
    std::optional<std::vector<SharedStripItem>> previousItems;
    if (outcome.changed) {
        if (outcome.windowSetChanged) {
            ++windowSetGeneration_;
        }
        // Records rewritten in place remake only their own chips.
        std::optional<std::vector<SharedStripItem>> items;
        if (outcome.changedInPlace) {
            items = StripItem::updatedSharedItems(items_, snapshot.windows, *outcome.changedInPlace);
        }
        if (!items) {
            items = StripItem::makeSharedItems(snapshot.windows, snapshot.orderedWindowIDs, items_);
        }
        chipTitlesChanged = !sameChipTitles(items_, *items);
        previousItems = std::exchange(items_, std::move(*items));
        Q_EMIT snapshotChanged();
    }

    displayMoves_->forgetNoWindowHomes(snapshot);
    launchSessions_->reevaluate(snapshot);
    // Settling follows the chips' titles and, while it holds some, the time: with neither changing, it
    // would come to the same held titles and the same release timer.
    if (chipTitlesChanged || !titleSettling_->heldLabelTitlesByChipID().empty())
        titleSettling_->applyChanged(previousItems ? *previousItems : items_);
    refreshPermissions();

    // The snapshot is the published one by now, so the feedback steps are those of a tick.
    intents_->feedbackTick();
    appearance_->resolve();

    if (startedAt_) {
        const auto now = clock_.uptime();
        debugState_->setObservationStatusText(hasRequiredPermissions_
                                                  ? "实时 " + wholeMilliseconds(now - *startedAt_) + "ms"
                                                  : std::string("仅窗口列表"));
        startedAt_.reset();
    }
}

void AppRuntime::refreshPermissions() {
    const bool trusted = isAccessibilityTrusted_();
    if (trusted != hasRequiredPermissions_) {
        hasRequiredPermissions_ = trusted;
        Q_EMIT hasRequiredPermissionsChanged();
    }
}

platform::DispatchQueue& AppRuntime::windowActionQueue() {
    if (!windowActionQueue_) {
        windowActionQueue_ = queues_.make(kWindowActionQueueLabel, platform::QueueKind::concurrent,
                                          platform::QualityOfService::userInitiated);
    }
    return *windowActionQueue_;
}

// ---- What the views read and ask for, answered by the part that owns it

const OptimisticStates& AppRuntime::optimisticStatesByWindowID() const {
    return intents_->optimisticStatesByWindowID();
}

const std::map<std::string, std::string>& AppRuntime::heldLabelTitlesByChipID() const {
    return titleSettling_->heldLabelTitlesByChipID();
}

const std::map<std::string, std::string>& AppRuntime::noWindowHomeByBundle() const {
    return displayMoves_->noWindowHomeByBundle();
}

const std::set<std::string>& AppRuntime::launchingBundleIDs() const {
    return launchSessions_->bundleIDs();
}

const VuzeSnapshot& AppRuntime::snapshot() const {
    return tracker_->published();
}

const IntentPipeline& AppRuntime::intentPipeline() const {
    return intents_->intentPipeline();
}

void AppRuntime::exportDebugSnapshot() const {
    debugSnapshotExport_->write(snapshot());
}

void AppRuntime::performIntent(UserIntentAction action, const WindowID& windowID) {
    intents_->performIntent(action, windowID);
}

void AppRuntime::activateWhenWindowAppears(AppearanceFinder finder, platform::TimeInterval timeout) {
    appearance_->request(std::move(finder), timeout);
}

bool AppRuntime::launchApp(const std::string& bundleID) {
    return launchSessions_->launch(bundleID);
}

void AppRuntime::moveWindow(const std::optional<StripItem>& item, const std::string& chipID,
                            const std::string& bundleID, const std::string& targetDisplayUUID) {
    displayMoves_->moveWindow(item, chipID, bundleID, targetDisplayUUID);
}

} // namespace wrenfold
