#include "runtime/AppRuntime.h"

#include "inventory/AppTracker.h"
#include "model/LifecycleActionPlanner.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "runtime/DebugRuntimeState.h"
#include "runtime/DebugSnapshotExport.h"
#include "runtime/RuntimeSwitches.h"
#include "runtime/WholeMilliseconds.h"
#include "runtime/TitleSettling.h"
#include "runtime/WindowDisplayMoves.h"

#include <utility>

namespace wrenfold {

AppRuntime::AppRuntime(Services services, std::function<bool()> isAccessibilityTrusted,
                       std::shared_ptr<DebugRuntimeState> debugState, QObject* parent)
    : QObject(parent), clock_(services.inventory.clock), scheduler_(services.inventory.scheduler),
      queues_(services.inventory.queues), environment_(services.inventory.environment),
      systemLog_(services.inventory.systemLog), workspace_(services.inventory.workspace),
      accessibility_(services.inventory.accessibility), windowServer_(services.inventory.windowServer),
      processes_(services.inventory.processes), elementCache_(services.inventory.elementCache),
      paths_(services.paths), clickTrace_(services.clickTrace), hoverTrace_(services.hoverTrace),
      displayTableProvider_(services.inventory.displayTableProvider),
      switches_(RuntimeSwitches::fromEnvironment(environment_)),
      debugState_(debugState ? std::move(debugState) : std::make_shared<DebugRuntimeState>()),
      intentPipeline_(
          LifecycleActionPlanner(environment_, LifecycleActionPlanner::askingWorkspace(workspace_)), clock_,
          systemLog_),
      actionExecutor_{
          std::make_shared<const AccessibilityWindowActionExecutor>(
              AccessibilityWindowActionExecutor::Services{.accessibility = accessibility_,
                                                          .windowServer = windowServer_,
                                                          .workspace = workspace_,
                                                          .processes = processes_,
                                                          .clock = clock_,
                                                          .log = systemLog_,
                                                          .elementCache = elementCache_,
                                                          .clickTrace = clickTrace_,
                                                          .openFinderWindow = services.openFinderWindow},
              environment_),
          ActionExecutionSwitches::fromEnvironment(environment_)},
      isAccessibilityTrusted_(std::move(isAccessibilityTrusted)), chipProbeLogger_(systemLog_, "ChipProbe"),
      settleHolds_(
          clock_, scheduler_,
          {.showsMinimized = [this](const WindowID& windowID) { return recordShowsMinimized(windowID); },
           .send = [this](const PlatformActionRequest& request,
                          const UserIntent& intent) { sendPlannedAction(request, intent); },
           .mark = [this](const std::optional<WindowID>& windowID, const std::string& stage,
                          const std::string& detail) { mark(windowID, stage, detail); }}),
      launchSessions_({.clock = clock_,
                       .scheduler = scheduler_,
                       .workspace = workspace_,
                       .processes = processes_,
                       .systemLog = systemLog_},
                      {.trace = switches_.launchTraceEnabled && services.inventory.printLine
                                    ? std::function<void(const std::string&)>(
                                          [printLine = services.inventory.printLine](const std::string& line) {
                                              printLine("[launch] " + line);
                                          })
                                    : nullptr,
                       .published = [this]() -> const VuzeSnapshot& { return snapshot_; },
                       .bundleIDsChanged = [this] { Q_EMIT launchingBundleIDsChanged(); }}),

      tracker_(std::make_unique<AppTracker>(std::move(services.inventory))),
      displayMoves_(std::make_unique<WindowDisplayMoves>(
          WindowDisplayMoves::Services{.tracker = *tracker_,
                                       .accessibility = accessibility_,
                                       .clock = clock_,
                                       .scheduler = scheduler_,
                                       .systemLog = systemLog_,
                                       .displayTableProvider = displayTableProvider_,
                                       .published = snapshot_,
                                       .windowActionQueue = [this]() -> platform::DispatchQueue& {
                                           return windowActionQueue();
                                       }},
          WindowDisplayMoves::Hooks{.traceEnabled = switches_.displayTraceEnabled,
                                    .homesChanged = [this] { Q_EMIT noWindowHomeByBundleChanged(); }})),
      titleSettling_(std::make_unique<TitleSettling>(
          TitleSettling::Services{.clock = clock_, .scheduler = scheduler_, .published = snapshot_},
          TitleSettling::Hooks{.enabled = switches_.titleSettleEnabled,
                               .isStarted = [this] { return isStarted(); },
                               .heldTitlesChanged = [this] { Q_EMIT heldLabelTitlesChanged(); }})),
      appearance_(std::make_unique<AppearanceActivation>(
          AppearanceActivation::Services{
              .clock = clock_, .scheduler = scheduler_, .systemLog = systemLog_, .published = snapshot_},
          AppearanceActivation::Hooks{
              .chipProbeEnabled = switches_.chipProbeEnabled,
              .activate = [this](const WindowID& windowID) { performIntent(UserIntentAction::activate, windowID); }})),
      debugSnapshotExport_(std::make_unique<DebugSnapshotExport>(DebugSnapshotExport::Services{.accessibility = accessibility_,
                                                                                              .clock = clock_,
                                                                                              .workspace = workspace_,
                                                                                              .windowServer = windowServer_,
                                                                                              .processes = processes_,
                                                                                              .paths = paths_,
                                                                                              .systemLog = systemLog_})) {}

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
    // A publication posts one turn that reads the tracker's newest snapshot when it runs, and publications
    // made while that turn waits fold into it: a burst of changes costs one copy and one publication, and a
    // slow turn cannot leave a backlog of outdated snapshots behind it.
    auto deliver = weakly([this, generation] {
        if (generation != subscriptionGeneration_)
            return;
        snapshotDeliveryPending_ = false;
        applySnapshot(tracker_->snapshot());
    });
    auto& scheduler = scheduler_;
    auto post = [this, &scheduler, deliver] {
        if (snapshotDeliveryPending_)
            return;
        snapshotDeliveryPending_ = true;
        scheduler.post(deliver);
    };
    snapshotDeliveryPending_ = false;
    snapshotSubscription_ = connect(tracker_.get(), &AppTracker::snapshotChanged, this, post);
    post();
    updateFeedbackTimer();
}

void AppRuntime::shutdown() {
    tracker_->stop();
    if (snapshotSubscription_)
        disconnect(*snapshotSubscription_);
    snapshotSubscription_.reset();
    ++subscriptionGeneration_;
    feedbackTimer_.cancel();
    titleSettling_->cancel();
    settleHolds_.clear();
    appearance_->cancel();
    launchSessions_.cancelAll();
}

void AppRuntime::applySnapshot(VuzeSnapshot snapshot) {
    if (snapshot != snapshot_) {
        snapshot_ = std::move(snapshot);
        Q_EMIT snapshotChanged();
    }

    displayMoves_->forgetNoWindowHomes(snapshot_);
    launchSessions_.reevaluate(snapshot_);
    titleSettling_->apply(snapshot_);
    refreshPermissions();

    // The snapshot is the published one by now, so the feedback steps are those of a tick.
    feedbackTick();
    appearance_->resolve();

    if (startedAt_) {
        const auto now = clock_.uptime();
        debugState_->setObservationStatusText(hasRequiredPermissions_
                                                  ? "实时 " + wholeMilliseconds(now - *startedAt_) + "ms"
                                                  : std::string("仅窗口列表"));
        startedAt_.reset();
    }
}

void AppRuntime::pruneOptimisticStates(platform::TimeInterval now) {
    if (optimisticStatesByWindowID_.empty())
        return;
    OptimisticStates kept;
    for (const auto& [windowID, state] : optimisticStatesByWindowID_) {
        if (shouldKeepOptimisticState(windowID, state, now))
            kept.emplace(windowID, state);
    }
    setOptimisticStates(std::move(kept));
}

bool AppRuntime::shouldKeepOptimisticState(const std::string& windowID, const OptimisticWindowState& state,
                                           platform::TimeInterval now) const {
    const auto reason =
        OptimisticWindowState::clearReason(WindowID(windowID), state, now, snapshot_.windows,
                                           optimisticStatesByWindowID_, switches_.handoffActiveGraceEnabled);
    if (!reason)
        return true;
    if (switches_.chipProbeEnabled) {
        chipProbeLogger_.info("optimistic-cleared windowID={} predicted={} ageMs={} reason={}",
                              {platform::pub(windowID), platform::pub(std::string(rawValue(state.status))),
                               platform::pub(wholeMilliseconds(now - state.createdAt)),
                               platform::pub(std::string(rawValue(*reason)))});
    }
    return false;
}

void AppRuntime::updateFeedbackTimer() {
    const bool pending =
        !intentPipeline_.feedbackState().entriesByWindowID.empty() || !optimisticStatesByWindowID_.empty();
    if (!isStarted() || !pending) {
        feedbackTimer_.cancel();
        return;
    }
    if (!feedbackTimer_.isActive())
        feedbackTimer_ = scheduler_.every(kFeedbackInterval, weakly([this] { feedbackTick(); }));
}

void AppRuntime::feedbackTick() {
    intentPipeline_.reconcileFeedback(snapshot_.windows, snapshot_.orderedWindowIDs);
    mirrorFeedbackEntries();
    const auto now = clock_.uptime();
    pruneOptimisticStates(now);
    settleHolds_.flush(now);
    updateFeedbackTimer();
}

void AppRuntime::refreshPermissions() {
    const bool trusted = isAccessibilityTrusted_();
    if (trusted != hasRequiredPermissions_) {
        hasRequiredPermissions_ = trusted;
        Q_EMIT hasRequiredPermissionsChanged();
    }
}

void AppRuntime::setOptimisticStates(OptimisticStates states) {
    if (states == optimisticStatesByWindowID_)
        return;
    optimisticStatesByWindowID_ = std::move(states);
    Q_EMIT optimisticStatesChanged();
}

void AppRuntime::mirrorFeedbackEntries() {
    debugState_->setFeedbackEntriesByWindowID(intentPipeline_.feedbackState().entriesByWindowID);
}

const std::map<std::string, std::string>& AppRuntime::heldLabelTitlesByChipID() const {
    return titleSettling_->heldLabelTitlesByChipID();
}

void AppRuntime::activateWhenWindowAppears(AppearanceFinder finder, platform::TimeInterval timeout) {
    appearance_->request(std::move(finder), timeout);
}

void AppRuntime::exportDebugSnapshot() const {
    debugSnapshotExport_->write(snapshot_);
}

void AppRuntime::moveWindow(const std::optional<StripItem>& item, const std::string& chipID,
                            const std::string& bundleID, const std::string& targetDisplayUUID) {
    displayMoves_->moveWindow(item, chipID, bundleID, targetDisplayUUID);
}

const std::map<std::string, std::string>& AppRuntime::noWindowHomeByBundle() const {
    return displayMoves_->noWindowHomeByBundle();
}

platform::DispatchQueue& AppRuntime::windowActionQueue() {
    if (!windowActionQueue_) {
        windowActionQueue_ = queues_.make(kWindowActionQueueLabel, platform::QueueKind::concurrent,
                                          platform::QualityOfService::userInitiated);
    }
    return *windowActionQueue_;
}

} // namespace wrenfold
