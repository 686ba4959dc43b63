#include "inventory/AppTracker.h"

#include "accessibility/AXElementCache.h"
#include "accessibility/AppWindowObserver.h"
#include "diagnostics/InventorySeatEvents.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "inventory/EvictionWatch.h"
#include "model/EnvironmentSwitch.h"
#include "model/SwitchValues.h"
#include "platform/Accessibility.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Clock.h"
#include "platform/DesktopRoles.h"
#include "platform/DispatchQueue.h"
#include "platform/Processes.h"
#include "platform/Workspace.h"

#include <algorithm>
#include <utility>

namespace wrenfold {

namespace {

bool isFinder(const std::optional<std::string>& bundleIdentifier) {
    return platform::isFileManager(bundleIdentifier);
}

bool isOwnOrNotRegular(const platform::RunningApplication& application) {
    return application.activationPolicy != platform::ActivationPolicy::regular ||
           application.bundleIdentifier == platform::kBundleIdentifier;
}

} // namespace

AppTracker::AppTracker(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), logger_(services_.systemLog, "app-tracker"),
      switches_(AppTrackerSwitches::fromEnvironment(services_.environment)),
      periodicReconcileTimeout_(switchvalues::reconcileAxTimeout(services_.environment)),
      reader_(services_.accessibility, services_.clock),
      diagnostics_(
          services_.inventoryLog.configuration().enabled,
          ReconcileDiagnostics::Sinks::of(services_.inventoryLog, services_.issueLog, services_.printLine),
          services_.clock),
      displays_({.clock = services_.clock,
                 .environment = services_.environment,
                 .systemLog = services_.systemLog,
                 .tableProvider = services_.displayTableProvider},
                apps_, [this] { rebuildRecords(); }),
      captureCache_(WindowListCaptureCache::reuseEnabled(services_.environment), services_.clock,
                    windowListCaptures(services_.windowServer)),
      readQueue_(services_.queues.make(std::string(platform::kBundleIdentifier) + ".app-tracker.event-read",
                                       platform::QueueKind::concurrent, platform::QualityOfService::utility)),
      candidateScan_(
          {.clock = services_.clock,
           .scheduler = services_.scheduler,
           .workspace = services_.workspace,
           .processes = services_.processes,
           .readQueue = readQueue_,
           .reader = reader_},
          // An application the seed scan has yet to read is left to the seed.
          {.isTracked =
               [this](platform::Pid pid) { return apps_.contains(pid) || admission_.awaitsSeed(pid); },
           .sweep = [this] { sweepSeatlessApps(); },
           .admit =
               [this](const CandidateScan::ReadBack& scanned) { admission_.admitProbedCandidates(scanned); }},
          EventReads::kReadTimeout),
      subscriptions_({.clock = services_.clock,
                      .scheduler = services_.scheduler,
                      .inventoryLog = services_.inventoryLog},
                     apps_),
      absentSeats_(
          {.clock = services_.clock,
           .scheduler = services_.scheduler,
           .inventoryLog = services_.inventoryLog,
           .enabled = switches_.absentSeatReleaseEnabled},
          apps_, [this](platform::Pid pid) { reads_.request(pid, InventoryReconcileSource::absenceProbe); }),
      reconciler_({.clock = services_.clock,
                   .elementCache = services_.elementCache,
                   .reader = reader_,
                   .eligibility = windowEligibility_,
                   .displays = displays_.table(),
                   .diagnostics = diagnostics_,
                   .elementCacheEnabled = switches_.elementCacheEnabled},
                  reconcilerOwner()),
      reads_(readsServices(), apps_, readsOwner(), switches_.eventAXAsyncEnabled),
      admission_(admissionServices(), admissionOwner(), EventReads::kReadTimeout),
      periodicPass_(periodicServices(),
                    {.asynchronousReads = switches_.eventAXAsyncEnabled,
                     .skipEnabled = switches_.reconcileSkipEnabled,
                     .frontmostCacheEnabled = switches_.frontmostCacheEnabled,
                     .readTimeout = periodicReconcileTimeout_},
                    apps_, periodicOwner()) {}

AppTracker::~AppTracker() = default;

// ---- What the parts are built on and ask of the tracker

EventReads::Services AppTracker::readsServices() {
    return {.clock = services_.clock,
            .scheduler = services_.scheduler,
            .processes = services_.processes,
            .readQueue = readQueue_,
            .reader = reader_,
            .prober = AbsentSeatProber(services_.accessibility, services_.displays),
            .eligibility = windowEligibility_,
            .captureCache = captureCache_,
            .processSnapshotProvider = defaultProcessCGSnapshotProvider(services_.windowServer),
            .windowServer = services_.windowServer,
            .absentSeats = absentSeats_};
}

AppAdmission::Services AppTracker::admissionServices() {
    return {.clock = services_.clock,
            .scheduler = services_.scheduler,
            .workspace = services_.workspace,
            .processes = services_.processes,
            .environment = services_.environment,
            .systemLog = services_.systemLog,
            .inventoryLog = services_.inventoryLog,
            .readQueue = readQueue_,
            .retryQueue =
                services_.queues.make(std::string(platform::kBundleIdentifier) + ".app-tracker.launch-retry",
                                      platform::QueueKind::serial, platform::QualityOfService::utility),
            .reader = reader_,
            .eligibility = windowEligibility_,
            .captureCache = captureCache_,
            .candidateScan = candidateScan_};
}

PeriodicPass::Services AppTracker::periodicServices() {
    return {.accessibility = services_.accessibility,
            .workspace = services_.workspace,
            .processes = services_.processes,
            .clock = services_.clock,
            .scheduler = services_.scheduler,
            .systemLog = services_.systemLog,
            .captureCache = captureCache_,
            .reconciler = reconciler_,
            .absentSeats = absentSeats_,
            .reads = reads_,
            .captureQueue = readQueue_};
}

SeatReconciler::Owner AppTracker::reconcilerOwner() {
    return {.subscribe =
                [this](platform::Pid pid, const platform::AXElement& element, platform::WindowNumber number,
                       const std::optional<InventoryReconcileContext>& context) {
                    subscriptions_.subscribe(pid, element, number, context);
                },
            .releasesHiddenSeat =
                [this](const AbsentSeatWatch::HiddenSeat& hidden) { return absentSeats_.releases(hidden); },
            .lostAllSeats = [this](platform::Pid pid) { startEvictionWatch(pid); }};
}

EventReads::Owner AppTracker::readsOwner() {
    return {
        .reconcile =
            [this](platform::Pid pid, const AppTrackerCGWindowSnapshot& cgSnapshot,
                   InventoryReconcileSource source, PreloadedRead read) {
                return reconcileWindows(pid, cgSnapshot, now(), source, std::move(read));
            },
        .reconcileNow = [this](platform::Pid pid,
                               InventoryReconcileSource source) { reconcileTrackedApp(pid, source); },
        .publish =
            [this](std::optional<SharedWindowNumberSet> onScreen) { rebuildSnapshot(std::move(onScreen)); },
        .publishProcess =
            [this](const AppTrackerCGWindowSnapshot& processCapture) {
                auto& onScreen = lastOnScreenCGIDs_.edit();
                const auto& listed = processCapture.allWindowIDs;
                // A process's few numbers one by one: each a search and a short shift of the sorted array,
                // where a pass over all of it for each read costs more. Numbers by the thousand would each
                // shift the array: those are taken in one pass.
                constexpr std::size_t kFewNumbers = 32;
                if (listed.size() <= kFewNumbers) {
                    for (const auto number : listed)
                        onScreen.erase(number);
                    for (const auto number : processCapture.onScreenWindowIDs)
                        onScreen.insert(number);
                } else {
                    erase_if(onScreen, [&listed](platform::WindowNumber n) { return listed.contains(n); });
                    onScreen.insert(processCapture.onScreenWindowIDs.begin(),
                                    processCapture.onScreenWindowIDs.end());
                }
                rebuildRecords();
            },
        .onScreenChanged =
            [this](const SharedWindowNumberSet& onScreen) { return onScreenChanged(onScreen); }};
}

AppAdmission::Owner AppTracker::admissionOwner() {
    return {
        .isTracked = [this](platform::Pid pid) { return apps_.contains(pid); },
        .track =
            [this](const platform::RunningApplication& application,
                   std::optional<InventoryReconcileSource> reconcileNow) {
                trackApplication(application, reconcileNow);
            },
        .reconcile =
            [this](platform::Pid pid, const AppTrackerCGWindowSnapshot& cgSnapshot,
                   InventoryReconcileSource source,
                   PreloadedRead read) { reconcileWindows(pid, cgSnapshot, now(), source, std::move(read)); },
        .refresh = [this](platform::Pid pid,
                          InventoryReconcileSource source) { reconcileTrackedApp(pid, source); },
        .publish =
            [this](std::optional<SharedWindowNumberSet> onScreen) { rebuildSnapshot(std::move(onScreen)); }};
}

PeriodicPass::Owner AppTracker::periodicOwner() {
    return {
        .dropGone =
            [this](platform::Pid pid) {
                if (const auto* app = apps_.find(pid))
                    logSeatsReleasedOnExit(app->entry, InventorySeatReleasedReason::processGone);
                dropApplication(pid);
            },
        .reattributeDisplays =
            [this](const SharedCGWindowSnapshot& cgSnapshot) { return reattributeDisplays(cgSnapshot); },
        .reconcile =
            [this](platform::Pid pid, const AppTrackerCGWindowSnapshot& cgSnapshot, platform::Date at,
                   InventoryReconcileSource source) { return reconcileWindows(pid, cgSnapshot, at, source); },
        .publish =
            [this](std::optional<SharedWindowNumberSet> onScreen) { rebuildSnapshot(std::move(onScreen)); },
        .scanCandidates = [this](const SharedCGWindowSnapshot& cgSnapshot) { scanCandidates(cgSnapshot); },
        .frontmostPID = [this] { return frontmostPID(); },
        .noteFrontmost = [this](platform::Pid pid) { cachedFrontmostPID_ = pid; },
        .onScreenChanged =
            [this](const SharedWindowNumberSet& onScreen) { return onScreenChanged(onScreen); }};
}

platform::Date AppTracker::now() const {
    return services_.clock.now();
}

ScanAdmissionDecision::ProcessIdentity
AppTracker::identity(platform::Pid pid, const std::optional<std::string>& bundleID) const {
    return ScanAdmissionDecision::ProcessIdentity::of(pid, services_.processes.startTime(pid), bundleID);
}

void AppTracker::start() {
    if (isStarted())
        return;
    services_.inventoryLog.record(
        InventorySessionStartPayload{.version = services_.session.version,
                                     .build = services_.session.build,
                                     .processID = services_.processes.currentPid(),
                                     .operatingSystem = services_.session.operatingSystem},
        now());
    observeWorkspace();
    displays_.readTable();
    admission_.runSeedScan();
    periodicPass_.start();
    candidateScan_.scheduleScans(kStartupScanDelays);
}

void AppTracker::stop() {
    periodicPass_.stop();
    screenParametersObserver_.reset();
    workspaceObservers_.clear();
    apps_.clear();
    admission_.reset();
    diagnostics_.stop();
    reconciler_.reset();
    candidateScan_.reset();
    cachedFrontmostPID_.reset();
    // With no application tracked, a rebuild of no records leaves the empty snapshot pending; stopping
    // announces it even when it was empty already.
    publication_.rebuild().finish();
    Q_EMIT snapshotChanged();
    services_.inventoryLog.flush();
}

std::vector<AppEntry> AppTracker::orderedAppEntries() const {
    std::vector<AppEntry> entries;
    for (const auto pid : apps_.order()) {
        if (const auto* app = apps_.find(pid))
            entries.push_back(app->entry);
    }
    return entries;
}

std::optional<platform::Pid> AppTracker::frontmostPID() {
    if (switches_.frontmostCacheEnabled && cachedFrontmostPID_)
        return cachedFrontmostPID_;
    const auto pid = services_.workspace.frontmostPid();
    if (switches_.frontmostCacheEnabled)
        cachedFrontmostPID_ = pid;
    return pid;
}

void AppTracker::rebuildSnapshot(std::optional<SharedWindowNumberSet> onScreenWindowIDs) {
    lastOnScreenCGIDs_ =
        onScreenWindowIDs ? std::move(*onScreenWindowIDs) : captureCache_.onScreenProvider()();
    rebuildRecords();
}

bool AppTracker::onScreenChanged(const SharedWindowNumberSet& onScreen) {
    if (onScreen != lastOnScreenCGIDs_)
        return true;
    lastOnScreenCGIDs_ = onScreen;
    return false;
}

void AppTracker::rebuildRecords() {
    if (records_.rebuild(apps_, frontmostPID(), publication_))
        Q_EMIT snapshotChanged();
}

AppEntry AppTracker::makeAppEntry(const platform::RunningApplication& application) const {
    AppEntry entry;
    entry.pid = application.pid;
    entry.bundleIdentifier = application.bundleIdentifier;
    entry.appName = applicationDisplayName(application);
    entry.activationPolicy = application.activationPolicy;
    if (application.executableURL)
        entry.executablePath = application.executableURL->string();
    entry.isHidden = application.isHidden;
    return entry;
}

void AppTracker::trackApplication(const platform::RunningApplication& application,
                                  std::optional<InventoryReconcileSource> reconcileNow) {
    const auto pid = application.pid;
    if (apps_.contains(pid))
        return;
    captureCache_.advanceEventGeneration();
    apps_.add(TrackedApp(makeAppEntry(application)));
    apps_.find(pid)->reads.noteSeatChange();
    candidateScan_.forget(pid);
    if (services_.accessibility.isProcessTrusted())
        startObserver(pid);
    if (reconcileNow)
        reconcileTrackedApp(pid, *reconcileNow);
}

void AppTracker::startObserver(platform::Pid pid) {
    auto observer = std::make_unique<AppWindowObserver>(
        pid, AppWindowObserver::Services{.accessibility = services_.accessibility,
                                         .scheduler = services_.scheduler,
                                         .clock = services_.clock,
                                         .instanceIDs = services_.subscriptionInstanceIDs,
                                         .simulateNoDestroy = isEnabled(EnvironmentSwitch::simulateNoDestroy,
                                                                        services_.environment)});
    // The observer delivers on a later turn of the main loop and only while it lives; it lives no longer than
    // the tracker, so these may refer to the tracker directly.
    observer->onWindowCreated = [this](platform::Pid p) {
        beginEventCallback(p, CallbackScope::clearsAbsenceMarks);
        reads_.request(p, InventoryReconcileSource::windowCreated);
    };
    observer->onWindowDestroyed = [this](platform::Pid p, platform::WindowNumber n) {
        handleWindowDestroyed(p, n);
    };
    observer->onWindowMinimized = [this](platform::Pid p, platform::WindowNumber n) {
        setSeatMinimized(p, n, true);
    };
    observer->onWindowDeminiaturized = [this](platform::Pid p, platform::WindowNumber n) {
        setSeatMinimized(p, n, false);
    };
    observer->onFocusedWindowChanged = [this](platform::Pid p) {
        beginEventCallback(p, CallbackScope::readOnly);
        reads_.request(p, InventoryReconcileSource::focusChanged);
    };
    observer->onTitleChanged = [this](platform::Pid p, platform::WindowNumber) {
        beginEventCallback(p, CallbackScope::readOnly);
        reads_.request(p, InventoryReconcileSource::titleChanged);
    };
    observer->onSubscriptionDestroyNotified = [this](platform::Pid p, platform::WindowNumber n,
                                                     std::optional<std::uint64_t> instance) {
        subscriptions_.logDestroyNotified(p, n, instance);
    };
    observer->start();
    apps_.find(pid)->observer = std::move(observer);
}

void AppTracker::handleScreenParametersChange() {
    if (displays_.screenParametersChanged())
        rebuildRecords();
}

bool AppTracker::reconcileWindows(platform::Pid pid, const AppTrackerCGWindowSnapshot& cgSnapshot,
                                  platform::Date now, InventoryReconcileSource source,
                                  std::optional<PreloadedRead> preloaded) {
    auto* tracking = apps_.find(pid);
    return tracking && reconciler_.reconcile(*tracking, cgSnapshot, now, source, std::move(preloaded));
}

void AppTracker::reconcileTrackedApp(platform::Pid pid, InventoryReconcileSource source) {
    if (!apps_.contains(pid))
        return;
    const auto cgSnapshot = captureCache_.snapshotProvider()();
    if (reconcileWindows(pid, cgSnapshot, now(), source))
        rebuildSnapshot(cgSnapshot.onScreenWindowIDs());
}

// Forgets every trace of an application that is leaving the inventory without a release log.
void AppTracker::dropApplication(platform::Pid pid) {
    apps_.erase(pid);
    forgetDiagnostics(pid);
    services_.elementCache.removeAll(pid);
}

void AppTracker::forgetDiagnostics(platform::Pid pid) {
    admission_.forget(pid);
    diagnostics_.forgetProcess(pid);
}

void AppTracker::logSeatsReleasedOnExit(const AppEntry& app, InventorySeatReleasedReason reason) {
    const auto at = now();
    for (const auto* seat : app.orderedSeats()) {
        diagnostics_.seatReleased(std::nullopt, app.pid, app.bundleIdentifier, app.isHidden,
                                  SeatReconciler::releaseRecord(*seat, reason, std::nullopt), at);
    }
}

// ---- Workspace notifications

void AppTracker::observeWorkspace() {
    using platform::WorkspaceEvent;
    const auto observe = [this](WorkspaceEvent event, auto handler) {
        workspaceObservers_.push_back(services_.workspace.observe(
            event, [this, handler](const platform::WorkspaceNotification& notification) {
                if (!notification.application)
                    return;
                // Never inside the notification callback.
                services_.scheduler.post(
                    lifetime_.token(),
                    [this, handler, application = *notification.application] { handler(application); });
            }));
    };
    observe(WorkspaceEvent::didLaunchApplication,
            [this](const platform::RunningApplication& application) { handleLaunch(application); });
    observe(WorkspaceEvent::didTerminateApplication,
            [this](const platform::RunningApplication& application) { handleTermination(application.pid); });
    observe(WorkspaceEvent::didHideApplication, [this](const platform::RunningApplication& application) {
        setApplicationHidden(true, application.pid);
    });
    observe(WorkspaceEvent::didUnhideApplication, [this](const platform::RunningApplication& application) {
        setApplicationHidden(false, application.pid);
    });
    observe(WorkspaceEvent::didActivateApplication, [this](const platform::RunningApplication& application) {
        cachedFrontmostPID_ = application.pid;
        handleActivation(application);
    });
    screenParametersObserver_ = services_.workspace.observe(
        platform::WorkspaceEvent::screenParametersDidChange, [this](const platform::WorkspaceNotification&) {
            services_.scheduler.post(lifetime_.token(), [this] { handleScreenParametersChange(); });
        });
}

void AppTracker::handleLaunch(const platform::RunningApplication& application) {
    if (isOwnOrNotRegular(application))
        return;
    candidateScan_.noteLaunched(application.pid);
    if (!isFinder(application.bundleIdentifier)) {
        // Not tracked yet: a retry admits it once it shows an eligible window.
        admission_.scheduleRetries(application, AppAdmission::kLaunchRetryDelays);
        return;
    }
    const auto oldFinder = std::ranges::find_if(apps_.order(), [this](platform::Pid pid) {
        const auto* app = apps_.find(pid);
        return app && isFinder(app->entry.bundleIdentifier);
    });
    if (oldFinder != apps_.order().end() && *oldFinder != application.pid) {
        // A relaunched Finder replaces the entry of the one it follows; the old seats are not logged.
        dropApplication(*oldFinder);
    }
    trackApplication(application, InventoryReconcileSource::initialEnumeration);
    rebuildSnapshot();
}

void AppTracker::handleTermination(platform::Pid pid) {
    captureCache_.advanceEventGeneration();
    candidateScan_.forget(pid);
    auto* app = apps_.find(pid);
    if (app) {
        // An application ends with its process, or, where an application is the windows of a process, with
        // its last window while the process runs on: then its seats left the window list.
        const auto& processes = services_.processes;
        const bool processRuns =
            !processes.hasExited(pid) && (!app->startTime || processes.isStillRunning({pid, app->startTime}));
        logSeatsReleasedOnExit(app->entry, processRuns ? InventorySeatReleasedReason::leftCGList
                                                       : InventorySeatReleasedReason::processGone);
    }
    if (app && platform::isResidentFileManager(app->entry.bundleIdentifier)) {
        // The Finder keeps its place and shows its fallback chip while it is away; what was kept for its
        // process goes. A file manager that starts when asked ends as any application does.
        forgetDiagnostics(pid);
        auto entry = std::move(app->entry);
        entry.windowsByID = {};
        entry.windowOrder.clear();
        *app = TrackedApp(std::move(entry));
        rebuildSnapshot();
        return;
    }
    dropApplication(pid);
    rebuildSnapshot();
}

void AppTracker::setApplicationHidden(bool hidden, platform::Pid pid) {
    markGateDirty(pid);
    captureCache_.advanceEventGeneration();
    absentSeats_.clearFirstHiddenMarks(pid);
    if (auto* app = apps_.find(pid))
        app->entry.isHidden = hidden;
    rebuildSnapshot();
}

void AppTracker::handleActivation(const platform::RunningApplication& application) {
    if (isOwnOrNotRegular(application))
        return;
    if (apps_.contains(application.pid)) {
        markGateDirty(application.pid);
        captureCache_.advanceEventGeneration();
        rebuildSnapshot();
        return;
    }
    // Activation admits an application even without an eligible window; just launched, after those
    // launched before it.
    admission_.admitLaunchedBefore(application.pid);
    trackApplication(application, InventoryReconcileSource::initialEnumeration);
    rebuildSnapshot();
}

void AppTracker::markGateDirty(platform::Pid pid) {
    if (auto* app = apps_.find(pid); app && app->gate)
        app->gate->dirty = true;
}

// ---- Window notifications

// What every window callback does first; only direct seat changes advance the mutation generation.
void AppTracker::beginEventCallback(platform::Pid pid, CallbackScope scope) {
    markGateDirty(pid);
    captureCache_.advanceEventGeneration();
    if (scope != CallbackScope::readOnly)
        absentSeats_.clearFirstHiddenMarks(pid);
    if (scope == CallbackScope::changesSeats) {
        if (auto* app = apps_.find(pid))
            app->reads.noteSeatChange();
    }
}

void AppTracker::handleWindowDestroyed(platform::Pid pid, platform::WindowNumber windowNumber) {
    if (!apps_.contains(pid))
        return;
    beginEventCallback(pid, CallbackScope::changesSeats);
    reconciler_.noteDestroyed(windowNumber, now());
    // Only the applications that knew the window change, and only they count as touched: the others' records
    // are not made again.
    for (const auto appPid : apps_.order()) {
        const auto* known = std::as_const(apps_).find(appPid);
        if (!known)
            continue;
        // Only a seat that stood for the window changes: the others keep the table they share.
        const bool stoodFor = std::ranges::any_of(*known->entry.windowsByID, [&](const auto& seat) {
            return seat.second.formerWindowNumbers.contains(windowNumber);
        });
        if (!stoodFor && !known->entry.shadowTabWindowNumbers.contains(windowNumber))
            continue;
        auto& app = *apps_.find(appPid);
        app.entry.shadowTabWindowNumbers.erase(windowNumber);
        if (stoodFor) {
            for (auto& [number, seat] : app.entry.windowsByID.edit())
                seat.formerWindowNumbers.erase(windowNumber);
        }
    }
    services_.elementCache.remove(pid, windowNumber);
    reads_.request(pid, InventoryReconcileSource::windowDestroyed);
}

void AppTracker::setSeatMinimized(platform::Pid pid, platform::WindowNumber windowNumber, bool minimized) {
    beginEventCallback(pid, CallbackScope::changesSeats);
    if (auto* app = apps_.find(pid)) {
        if (const auto* seat = app->entry.seat(windowNumber);
            seat && (seat->isMinimized != minimized || (minimized && seat->isFocused))) {
            auto& changed = app->entry.windowsByID.edit().at(windowNumber);
            changed.isMinimized = minimized;
            // A minimized window loses focus; a restored one gets it back only from a read.
            if (minimized)
                changed.isFocused = false;
        }
    }
    rebuildSnapshot();
}

// ---- Eviction of applications that left the regular policy without seats

void AppTracker::startEvictionWatch(platform::Pid pid) {
    auto* app = apps_.find(pid);
    if (!app)
        return;
    // The watch lives in the application's record, so it never outlives the tracker.
    app->evictionWatch.reset();
    app->evictionWatch = std::make_unique<EvictionWatch>(
        services_.scheduler, identity(pid, app->entry.bundleIdentifier),
        [this, pid](const EvictionWatch::Identity& remembered) {
            const auto check = checkEviction(pid, remembered);
            return check == EvictionCheck::notRunning || check == EvictionCheck::stillRegular;
        });
}

AppTracker::EvictionCheck
AppTracker::checkEviction(platform::Pid pid,
                          const std::optional<ScanAdmissionDecision::ProcessIdentity>& remembered) {
    const auto* app = apps_.find(pid);
    if (!app)
        return EvictionCheck::untracked;
    if (platform::isResidentFileManager(app->entry.bundleIdentifier))
        return EvictionCheck::finder;
    if (!app->entry.windowOrder.empty())
        return EvictionCheck::hasSeats;
    if (remembered &&
        !ScanAdmissionDecision::isSameProcess(*remembered, identity(pid, app->entry.bundleIdentifier)))
        return EvictionCheck::processReplaced;
    const auto running = services_.workspace.runningApplication(pid);
    if (!running)
        return EvictionCheck::notRunning;
    if (running->activationPolicy == platform::ActivationPolicy::regular)
        return EvictionCheck::stillRegular;
    evict(pid);
    return EvictionCheck::evicted;
}

void AppTracker::evict(platform::Pid pid) {
    auto* app = apps_.find(pid);
    if (!app)
        return;
    app->evictionWatch.reset();
    if (!app->entry.windowOrder.empty())
        return;
    logger_.info("evict: pid={} {} left .regular with no seats, dropping the app-level fallback",
                 {platform::pub(std::to_string(pid)), platform::pub(app->entry.appName)});
    captureCache_.advanceEventGeneration();
    candidateScan_.forget(pid);
    dropApplication(pid);
    rebuildSnapshot();
}

void AppTracker::sweepSeatlessApps() {
    const auto order = apps_.order();
    for (const auto pid : order) {
        if (const auto* app = apps_.find(pid); app && app->entry.windowOrder.empty())
            checkEviction(pid, std::nullopt);
    }
}

} // namespace wrenfold
