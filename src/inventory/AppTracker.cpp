#include "inventory/AppTracker.h"

#include "accessibility/AXElementCache.h"
#include "accessibility/AppWindowObserver.h"
#include "diagnostics/InventorySeatEvents.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "model/AppFallbackChipDecision.h"
#include "model/EnvironmentSwitch.h"
#include "model/SwitchValues.h"
#include "platform/Accessibility.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "platform/Processes.h"

#include <algorithm>

namespace wrenfold {

namespace {

std::string recordAppID(const AppEntry& app) {
    return app.bundleIdentifier ? *app.bundleIdentifier : app.appName;
}

WindowRecord seatRecord(const AppEntry& app, const WindowEntry& seat,
                        std::optional<platform::Pid> frontmost) {
    WindowRecord record;
    record.id = WindowID::forWindowNumber(seat.windowNumber);
    record.appID = AppID(recordAppID(app));
    record.pid = app.pid;
    record.bundleIdentifier = app.bundleIdentifier;
    record.title = seat.title;
    record.bounds = seat.bounds;
    if (app.isHidden)
        record.status = WindowStatus::hidden;
    else if (seat.isMinimized)
        record.status = WindowStatus::minimized;
    else if (frontmost == app.pid && seat.isFocused)
        record.status = WindowStatus::active;
    else
        record.status = WindowStatus::inactive;
    record.windowNumber = seat.windowNumber;
    record.isOnDesktop = !app.isHidden && !seat.isMinimized;
    record.groupID = seat.token.empty() ? record.id.rawValue : seat.token;
    record.displayUUID = seat.displayUUID;
    return record;
}

WindowRecord fallbackRecord(const AppEntry& app, const std::string& windowID,
                            std::optional<platform::Pid> frontmost) {
    WindowRecord record;
    record.id = WindowID(windowID);
    record.appID = AppID(recordAppID(app));
    record.pid = app.pid;
    record.bundleIdentifier = app.bundleIdentifier;
    record.title = app.appName;
    record.status = app.isHidden ? WindowStatus::hidden : WindowStatus::inactive;
    record.isOnDesktop = frontmost == app.pid;
    record.groupID = windowID;
    record.displayUUID = app.lastWindowDisplayUUID;
    return record;
}

} // namespace

AppTracker::AppTracker(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), logger_(services_.systemLog, "app-tracker"),
      switches_(AppTrackerSwitches::fromEnvironment(services_.environment)),
      periodicReconcileTimeout_(switchvalues::reconcileAxTimeout(services_.environment)),
      reader_(services_.accessibility, services_.clock),
      absentSeatProber_(services_.accessibility, services_.displays),
      diagnostics_(
          services_.inventoryLog.configuration().enabled,
          ReconcileDiagnostics::Sinks::of(services_.inventoryLog, services_.issueLog, services_.printLine),
          services_.clock),
      displays_({.clock = services_.clock,
                 .environment = services_.environment,
                 .systemLog = services_.systemLog,
                 .tableProvider = services_.displayTableProvider},
                apps_, [this] { rebuildSnapshot(lastOnScreenCGIDs_); }),
      captureCache_(WindowListCaptureCache::reuseEnabled(services_.environment), services_.clock,
                    defaultCGSnapshotProvider(services_.windowServer),
                    defaultOnScreenWindowIDsProvider(services_.windowServer)),
      readQueue_(services_.queues.make(std::string(platform::kBundleIdentifier) + ".app-tracker.event-read",
                                       platform::QueueKind::concurrent, platform::QualityOfService::utility)),
      candidateScan_(
          {.clock = services_.clock,
           .scheduler = services_.scheduler,
           .workspace = services_.workspace,
           .processes = services_.processes,
           .readQueue = readQueue_,
           .reader = reader_},
          {.isTracked = [this](platform::Pid pid) { return apps_.contains(pid); },
           .sweep = [this] { sweepSeatlessApps(); },
           .admit = [this](const CandidateScan::ReadBack& scanned) { admission_.admitProbedCandidates(scanned); }},
          kEventReadTimeout),
      absentSeats_({.clock = services_.clock,
                    .scheduler = services_.scheduler,
                    .inventoryLog = services_.inventoryLog,
                    .enabled = switches_.absentSeatReleaseEnabled},
                   apps_,
                   [this](platform::Pid pid) { requestEventRefresh(pid, InventoryReconcileSource::absenceProbe); }),
      reconciler_({.clock = services_.clock,
                   .elementCache = services_.elementCache,
                   .reader = reader_,
                   .eligibility = windowEligibility_,
                   .displays = displays_.table(),
                   .diagnostics = diagnostics_,
                   .elementCacheEnabled = switches_.elementCacheEnabled},
                  {.subscribe =
                       [this](platform::Pid pid, const platform::AXElement& element,
                              platform::WindowNumber number,
                              const std::optional<InventoryReconcileContext>& context) {
                           subscribeSeatWindow(pid, element, number, context);
                       },
                   .releasesHiddenSeat =
                       [this](const AbsentSeatWatch::HiddenSeat& hidden) { return absentSeats_.releases(hidden); },
                   .lostAllSeats = [this](platform::Pid pid) { startEvictionWatch(pid); }}),
      admission_({.clock = services_.clock,
                  .scheduler = services_.scheduler,
                  .workspace = services_.workspace,
                  .processes = services_.processes,
                  .environment = services_.environment,
                  .systemLog = services_.systemLog,
                  .inventoryLog = services_.inventoryLog,
                  .readQueue = readQueue_,
                  .reader = reader_,
                  .eligibility = windowEligibility_,
                  .captureCache = captureCache_,
                  .candidateScan = candidateScan_},
                 {.isTracked = [this](platform::Pid pid) { return apps_.contains(pid); },
                  .track =
                      [this](const platform::RunningApplication& application,
                             std::optional<InventoryReconcileSource> reconcileNow) {
                          trackApplication(application, reconcileNow);
                      },
                  .reconcile =
                      [this](platform::Pid pid, const AppTrackerCGWindowSnapshot& cgSnapshot,
                             InventoryReconcileSource source, PreloadedRead read) {
                          reconcileWindows(pid, cgSnapshot, now(), source, std::move(read));
                      },
                  .refresh = [this](platform::Pid pid,
                                    InventoryReconcileSource source) { reconcileTrackedApp(pid, source); },
                  .publish = [this](std::optional<WindowNumberSet> onScreen) { rebuildSnapshot(std::move(onScreen)); }},
                 kEventReadTimeout) {}

AppTracker::~AppTracker() = default;

platform::Date AppTracker::now() const {
    return services_.clock.now();
}

bool AppTracker::isLoggingInventory() const {
    return services_.inventoryLog.configuration().enabled;
}

std::optional<platform::ProcessStartTime> AppTracker::processStartTime(platform::Pid pid) const {
    return services_.processes.startTime(pid);
}

ScanAdmissionDecision::ProcessIdentity
AppTracker::identity(platform::Pid pid, const std::optional<std::string>& bundleID) const {
    return ScanAdmissionDecision::ProcessIdentity::of(pid, processStartTime(pid), bundleID);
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

    using platform::WorkspaceEvent;
    const auto observe = [this](WorkspaceEvent event, auto handler) {
        workspaceObservers_.push_back(services_.workspace.observe(
            event, [this, handler](const platform::WorkspaceNotification& notification) {
                if (!notification.application)
                    return;
                // Never inside the notification callback.
                postWeak([this, handler, application = *notification.application] { handler(application); });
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
            postWeak([this] { handleScreenParametersChange(); });
        });
    displays_.readTable();
    admission_.runSeedScan();
    // Ticks only post the work, so a handler never runs inside the timer callback.
    reconcileTimer_ =
        services_.scheduler.every(kReconcileInterval, [this] { postWeak([this] { periodicReconcile(); }); });
    frontmostPollTimer_ =
        services_.scheduler.every(kFrontmostPollInterval, [this] { postWeak([this] { pollFrontmost(); }); });
    candidateScan_.scheduleScans(kStartupScanDelays);
}

void AppTracker::stop() {
    reconcileTimer_.cancel();
    frontmostPollTimer_.cancel();
    screenParametersObserver_.reset();
    workspaceObservers_.clear();
    apps_.clear();
    admission_.reset();
    diagnostics_.stop();
    reconciler_.reset();
    candidateScan_.reset();
    cachedFrontmostPID_.reset();
    publish(VuzeSnapshot{});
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
    const auto frontmost = services_.workspace.frontmostApplication();
    const std::optional<platform::Pid> pid = frontmost ? std::optional(frontmost->pid) : std::nullopt;
    if (switches_.frontmostCacheEnabled)
        cachedFrontmostPID_ = pid;
    return pid;
}

void AppTracker::publish(VuzeSnapshot snapshot) {
    snapshot_ = std::move(snapshot);
    Q_EMIT snapshotChanged(snapshot_);
}

void AppTracker::rebuildSnapshot(std::optional<WindowNumberSet> onScreenWindowIDs) {
    const auto frontmost = frontmostPID();
    lastOnScreenCGIDs_ =
        onScreenWindowIDs ? std::move(*onScreenWindowIDs) : captureCache_.onScreenProvider()();

    std::vector<AppFallbackChipDecision::Process> processes;
    for (const auto pid : apps_.order()) {
        auto* tracking = apps_.find(pid);
        if (!tracking)
            continue;
        auto& app = tracking->entry;
        processes.push_back({.pid = pid,
                             .bundleID = app.bundleIdentifier,
                             .appName = app.appName,
                             .hasSeats = !app.windowOrder.empty(),
                             .isFrontmost = frontmost == pid});
        for (const auto* seat : app.orderedSeats()) {
            if (seat->displayUUID) {
                app.lastWindowDisplayUUID = seat->displayUUID;
                break;
            }
        }
    }
    std::map<platform::Pid, std::string> fallbackByPID;
    for (auto& fallback : AppFallbackChipDecision::fallbacks(processes))
        fallbackByPID.emplace(fallback.pid, std::move(fallback.windowID));

    VuzeSnapshot next;
    const auto add = [&next](WindowRecord record) {
        next.orderedWindowIDs.push_back(record.id);
        auto id = record.id;
        next.windows.insert_or_assign(std::move(id), std::move(record));
    };
    for (const auto pid : apps_.order()) {
        const auto* tracking = apps_.find(pid);
        if (!tracking)
            continue;
        const auto& app = tracking->entry;
        if (!app.windowOrder.empty()) {
            for (const auto* seat : app.orderedSeats())
                add(seatRecord(app, *seat, frontmost));
        } else if (const auto fallback = fallbackByPID.find(pid); fallback != fallbackByPID.end()) {
            add(fallbackRecord(app, fallback->second, frontmost));
        }
    }
    if (next != snapshot_)
        publish(std::move(next));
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
    advanceMutationGeneration(pid);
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
    observer->onWindowCreated = [this](platform::Pid p) { handleWindowCreated(p); };
    observer->onWindowDestroyed = [this](platform::Pid p, platform::WindowNumber n) {
        handleWindowDestroyed(p, n);
    };
    observer->onWindowMinimized = [this](platform::Pid p, platform::WindowNumber n) {
        handleWindowMinimized(p, n);
    };
    observer->onWindowDeminiaturized = [this](platform::Pid p, platform::WindowNumber n) {
        handleWindowDeminiaturized(p, n);
    };
    observer->onFocusedWindowChanged = [this](platform::Pid p) { handleFocusedWindowChanged(p); };
    observer->onTitleChanged = [this](platform::Pid p, platform::WindowNumber n) {
        handleTitleChanged(p, n);
    };
    observer->onSubscriptionDestroyNotified = [this](platform::Pid p, platform::WindowNumber n,
                                                     std::optional<std::uint64_t> instance) {
        handleSubscriptionDestroyNotified(p, n, instance);
    };
    observer->start();
    apps_.find(pid)->observer = std::move(observer);
}

void AppTracker::handleScreenParametersChange() {
    if (displays_.screenParametersChanged())
        rebuildSnapshot(lastOnScreenCGIDs_);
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
        rebuildSnapshot(cgSnapshot.onScreenWindowIDs);
}

} // namespace wrenfold
