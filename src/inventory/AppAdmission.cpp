#include "inventory/AppAdmission.h"

#include "diagnostics/InventoryProbeEvents.h"
#include "diagnostics/RawValueEnum.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "inventory/EligibleWindows.h"
#include "inventory/WindowListCaptureCache.h"
#include "model/SwitchValues.h"
#include "platform/ApplicationHandle.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Clock.h"
#include "platform/DesktopRoles.h"
#include "platform/DispatchQueue.h"
#include "platform/Processes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace wrenfold {

namespace {

// The event's field holds an int; a time-out too large for it is written as the largest one.
int eventMilliseconds(platform::TimeInterval seconds) {
    const double milliseconds = std::round(seconds * 1000);
    return static_cast<int>(
        std::clamp<double>(milliseconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string twoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

bool admits(InventoryAdmissionProbeVerdict verdict) {
    return verdict == InventoryAdmissionProbeVerdict::admit ||
           verdict == InventoryAdmissionProbeVerdict::admitFinderPersistent;
}

} // namespace

AppAdmission::AppAdmission(Services services, Owner owner, platform::TimeInterval scanProbeTimeout)
    : services_(std::move(services)), owner_(std::move(owner)), scanProbeTimeout_(scanProbeTimeout),
      logger_(services_.systemLog, "app-tracker") {}

AppAdmission::~AppAdmission() = default;

bool AppAdmission::isLogging() const {
    return services_.inventoryLog.configuration().enabled;
}

platform::Date AppAdmission::now() const {
    return services_.clock.now();
}

ScanAdmissionDecision::ProcessIdentity
AppAdmission::identity(platform::Pid pid, const std::optional<std::string>& bundleID) const {
    return ScanAdmissionDecision::ProcessIdentity::of(pid, services_.processes.startTime(pid), bundleID);
}

void AppAdmission::record(platform::Pid pid, InventoryAdmissionProbeVerdict verdict,
                          std::string_view source) {
    lastVerdictByPID_.insert_or_assign(
        pid, DiagnosticAdmissionRecord{std::string(rawValue(verdict)), std::string(source), now()});
}

void AppAdmission::reset() {
    lastVerdictByPID_.clear();
    retries_.clear();
    awaitingRetry_.clear();
    seed_.reset();
}

void AppAdmission::runSeedScan() {
    seed_ = std::make_unique<Seed>();
    seed_->serial = ++seedSerial_;
    seed_->startedAt = services_.clock.uptime();
    seed_->timeout = switchvalues::seedAxTimeout(services_.environment);
    seed_->applications = services_.workspace.runningApplications();
    if (seed_->applications.size() <= kSeedAtOnce) {
        seed_->cgSnapshot = services_.captureCache.snapshotProvider()();
        seed_->capturedAt = seed_->startedAt;
        runSeedSlice(true);
        return;
    }
    const auto count = seed_->applications.size();
    seed_->sliceSize = std::max(kMinSeedSlice, (count + kMaxSeedSlices - 1) / kMaxSeedSlices);
    for (std::size_t i = 0; i < count; ++i)
        seed_->placeByPID.insert_or_assign(seed_->applications[i].pid, i);
    // Not before the start's own turn is over: the capture would hold the window server the whole turn.
    seed_->nextSlice = services_.scheduler.after(0, [this] { captureForSeed(); });
}

void AppAdmission::captureForSeed() {
    // The whole desktop's window list is captured on the read queue, so the main thread does not hold for
    // it; the slice that needs it runs when it is back.
    services_.readQueue->async([this, capture = services_.captureCache.snapshotProvider(),
                                scheduler = &services_.scheduler, owner = lifetime_.token(),
                                serial = seed_->serial] {
        auto cgSnapshot = capture();
        scheduler->post(owner, [this, serial, cgSnapshot = std::move(cgSnapshot)]() mutable {
            if (!seed_ || seed_->serial != serial)
                return; // the seed ended meanwhile
            seed_->cgSnapshot = std::move(cgSnapshot);
            seed_->capturedAt = services_.clock.uptime();
            runSeedSlice(false);
        });
    });
}

void AppAdmission::scheduleSeedSlice() {
    // The pause counts from after the turn that shows this slice, so the next slice never follows it
    // straight on.
    seed_->nextSlice = services_.scheduler.after(0, [this] {
        seed_->nextSlice = services_.scheduler.after(kSeedSliceInterval, [this] { runSeedSlice(false); });
    });
}

bool AppAdmission::awaitsSeed(platform::Pid pid) const {
    if (!seed_)
        return false;
    const auto place = seed_->placeByPID.find(pid);
    return place != seed_->placeByPID.end() && place->second >= seed_->next;
}

void AppAdmission::runSeedSlice(bool listedThisTurn) {
    auto& seed = *seed_;
    // A slice on a later turn is judged against a fresh window list once the last one is old.
    if (!listedThisTurn && services_.clock.uptime() - seed.capturedAt > kScanSnapshotTrust) {
        captureForSeed();
        return;
    }
    const auto end = std::min(seed.applications.size(), seed.next + seed.sliceSize);
    for (; seed.next < end; ++seed.next) {
        // Between slices an application may have quit or changed, or been admitted by a launch or a scan.
        const auto& listed = seed.applications[seed.next];
        const auto application = listedThisTurn
                                     ? std::optional(listed)
                                     : platform::ApplicationHandle(services_.workspace, listed).current();
        if (!application || owner_.isTracked(application->pid) ||
            application->activationPolicy != platform::ActivationPolicy::regular ||
            application->bundleIdentifier == platform::kBundleIdentifier)
            continue;
        if (seedOne(*application, seed.cgSnapshot, seed.timeout, seed.unreadNames))
            ++seed.admitted;
    }
    const auto serial = seed.serial;
    owner_.publish(seed.cgSnapshot.onScreenWindowIDs);
    if (!seed_ || seed_->serial != serial)
        return; // the tracker stopped (and perhaps started again) while the slice was published
    if (seed.next < seed.applications.size()) {
        scheduleSeedSlice();
        return;
    }
    logger_.info("seed done: {} admitted, {} unread [{}], elapsed={}s",
                 {platform::pub(std::to_string(seed.admitted)),
                  platform::pub(std::to_string(seed.unreadNames.size())),
                  platform::pub(joined(seed.unreadNames)),
                  platform::pub(twoDecimals(services_.clock.uptime() - seed.startedAt))});
    seed_.reset();
}

bool AppAdmission::seedOne(const platform::RunningApplication& application,
                           const AppTrackerCGWindowSnapshot& cgSnapshot,
                           std::optional<platform::TimeInterval> timeout,
                           std::vector<std::string>& unreadNames) {
    const auto read = services_.reader.readWindows(application.pid, timeout);
    auto eligible = eligiblewindows::of(services_.eligibility, read,
                                        eligiblewindows::application(application), cgSnapshot);
    if (!read)
        unreadNames.push_back(applicationDisplayName(application));
    const auto verdict = platform::isFileManager(application.bundleIdentifier)
                             ? InventoryAdmissionProbeVerdict::admitFinderPersistent
                             : eligiblewindows::readVerdict(read, eligible.size());
    record(application.pid, verdict, "seed");
    logSeedProbe({.application = application,
                  .read = read,
                  .eligibleCount = eligible.size(),
                  .timeout = timeout,
                  .verdict = verdict});
    if (!admits(verdict))
        return false;
    admit(application, std::move(eligible),
          {.kind = read ? InventoryAXReadOutcomeKind::success : InventoryAXReadOutcomeKind::unread,
           .rawWindowCount = read ? static_cast<int>(read->size()) : 0,
           .errorCode = read ? std::nullopt : std::optional(platform::code(read.error()))},
          cgSnapshot, InventoryReconcileSource::seed,
          timeout ? InventoryReconcileReadMode::timed : InventoryReconcileReadMode::untimed);
    return true;
}

void AppAdmission::logSeedProbe(const SeedRead& seed) {
    if (!isLogging())
        return;
    const auto& read = seed.read;
    const auto startTime = services_.processes.startTime(seed.application.pid);
    InventoryAdmissionProbePayload payload{
        .source = InventoryAdmissionProbeSource::seed,
        .pid = seed.application.pid,
        .bundleID = seed.application.bundleIdentifier,
        .processStartTimeSec = startTime ? std::optional(startTime->seconds) : std::nullopt,
        .processStartTimeUsec = startTime ? std::optional(startTime->microseconds) : std::nullopt,
        .readMode = seed.timeout ? InventoryReconcileReadMode::timed : InventoryReconcileReadMode::untimed,
        .messagingTimeoutMs = seed.timeout ? std::optional(eventMilliseconds(*seed.timeout)) : std::nullopt,
        .maxAttempts = seed.timeout ? 1 : 2,
        .readResult =
            read ? InventoryAdmissionProbeReadResult::success : InventoryAdmissionProbeReadResult::unread,
        .errorCode = read ? std::nullopt : std::optional(platform::code(read.error())),
        .rawWindowCount = read ? std::optional(static_cast<int>(read->size())) : std::nullopt,
        .eligibleWindowCount = read ? std::optional(static_cast<int>(seed.eligibleCount)) : std::nullopt,
        .verdict = seed.verdict};
    services_.inventoryLog.record(std::move(payload), now());
}

void AppAdmission::admit(const platform::RunningApplication& application,
                         std::vector<AXWindowSnapshot> eligible, const InventoryAXReadOutcome& outcome,
                         const AppTrackerCGWindowSnapshot& cgSnapshot, InventoryReconcileSource source,
                         InventoryReconcileReadMode readMode) {
    owner_.track(application, std::nullopt);
    // The read admission made is handed on, so the windows are not read twice.
    owner_.reconcile(application.pid, cgSnapshot, source,
                     PreloadedRead{.windows = std::move(eligible),
                                   .outcome = outcome,
                                   .readMode = readMode,
                                   .readWindowIDs = std::nullopt,
                                   .absenceEvidence = {}});
}

void AppAdmission::scheduleRetries(const platform::RunningApplication& application,
                                   std::span<const platform::TimeInterval> delays) {
    // Each attempt waits its own delay from now; they go with admission. The application is held by a
    // handle, so an attempt sees it as it is then (hidden since, say), not as launched.
    const platform::ApplicationHandle handle(services_.workspace, application);
    for (std::size_t i = 0; i < delays.size(); ++i) {
        const auto id = nextRetryID_++;
        retries_.emplace(
            id, services_.scheduler.after(delays[i], [this, id, handle, last = i + 1 == delays.size()] {
                retries_.erase(id);
                // Its last try: it no longer waits for one.
                if (last)
                    std::erase_if(awaitingRetry_, [&handle](const platform::ApplicationHandle& awaiting) {
                        return awaiting.pid() == handle.pid() && awaiting.instance() == handle.instance();
                    });
                attemptRetry(handle);
            }));
    }
    awaitingRetry_.push_back(handle);
}

void AppAdmission::admitLaunchedBefore(platform::Pid pid) {
    std::erase_if(awaitingRetry_, [this](const platform::ApplicationHandle& awaiting) {
        return owner_.isTracked(awaiting.pid()) || !awaiting.current();
    });
    const auto activated = std::ranges::find(awaitingRetry_, pid, &platform::ApplicationHandle::pid);
    if (activated == awaitingRetry_.end())
        return;
    // Read here, as the activated application's own admission reads it at once.
    const std::vector<platform::ApplicationHandle> due(awaitingRetry_.begin(), activated);
    for (const auto& handle : due) {
        if (const auto launched = handle.current())
            completeRetry(handle, identity(handle.pid(), launched->bundleIdentifier),
                          services_.reader.readWindows(handle.pid(), std::nullopt));
    }
}

void AppAdmission::attemptRetry(const platform::ApplicationHandle& handle) {
    const auto pid = handle.pid();
    if (owner_.isTracked(pid)) {
        owner_.refresh(pid, InventoryReconcileSource::initialEnumeration);
        return;
    }
    const auto launched = handle.current();
    if (!launched || !services_.processes.isAlive(pid))
        return;
    auto before = identity(pid, launched->bundleIdentifier);
    // The worker touches no admission state; admission may be gone when the read comes back.
    services_.retryQueue->async([this, reader = services_.reader, scheduler = &services_.scheduler,
                                 owner = lifetime_.token(), handle, before = std::move(before)] {
        auto read = reader.readWindows(handle.pid(), std::nullopt);
        scheduler->post(
            owner, [this, handle, before, read = std::move(read)] { completeRetry(handle, before, read); });
    });
}

void AppAdmission::completeRetry(const platform::ApplicationHandle& handle,
                                 const ScanAdmissionDecision::ProcessIdentity& before,
                                 const AXWindowReadResult& read) {
    const auto application = handle.current();
    if (!application || !services_.processes.isAlive(application->pid))
        return;
    if (!ScanAdmissionDecision::isSameProcess(before,
                                              identity(application->pid, application->bundleIdentifier)))
        return;
    const auto cgSnapshot = services_.captureCache.snapshotProvider()();
    const auto eligibility = eligiblewindows::application(*application);
    const bool anyEligible =
        read && std::ranges::any_of(*read, [&](const AXWindowSnapshot& window) {
            return eligiblewindows::isEligible(services_.eligibility, window, eligibility, cgSnapshot);
        });
    const auto verdict = eligiblewindows::readVerdict(read, anyEligible ? 1 : 0);
    record(application->pid, verdict, "launchRetry");
    if (verdict != InventoryAdmissionProbeVerdict::admit)
        return;
    owner_.track(*application, InventoryReconcileSource::initialEnumeration);
    owner_.publish(std::nullopt);
}

InventoryAdmissionProbeVerdict AppAdmission::scanVerdict(const CandidateScan::Probe& probe,
                                                         const platform::RunningApplication& application,
                                                         InventoryAdmissionProbeVerdict readVerdict) const {
    if (application.activationPolicy != platform::ActivationPolicy::regular ||
        application.bundleIdentifier == platform::kBundleIdentifier)
        return InventoryAdmissionProbeVerdict::skipNotRegular;
    if (application.isTerminated)
        return InventoryAdmissionProbeVerdict::skipTerminated;
    if (owner_.isTracked(probe.pid))
        return InventoryAdmissionProbeVerdict::skipAlreadyTracked;
    if (!ScanAdmissionDecision::isSameProcess(probe.identity,
                                              identity(probe.pid, application.bundleIdentifier)))
        return InventoryAdmissionProbeVerdict::skipIdentityMismatch;
    return readVerdict;
}

void AppAdmission::admitProbedCandidates(const CandidateScan::ReadBack& scanned) {
    const auto& [probes, reads, handedOver, elapsed] = scanned;
    if (probes.empty())
        return;
    // A slow probe no longer trusts the window list it started from.
    const SharedCGWindowSnapshot shared =
        handedOver && elapsed <= kScanSnapshotTrust
            ? *handedOver
            : SharedCGWindowSnapshot(services_.captureCache.snapshotProvider()());
    const AppTrackerCGWindowSnapshot& cgSnapshot = shared;
    bool admitted = false;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const auto pid = probes[i].pid;
        const auto& read = reads[i];
        const auto application = services_.workspace.runningApplication(pid);
        if (!application) {
            services_.candidateScan.rememberProbe(pid, std::nullopt);
            record(pid, InventoryAdmissionProbeVerdict::skipProcessUnavailable, "scan");
            recordScanProbe(probes[i].identity, &read, std::nullopt,
                            InventoryAdmissionProbeVerdict::skipProcessUnavailable);
            continue;
        }
        auto eligible = eligiblewindows::of(services_.eligibility, read,
                                            eligiblewindows::application(*application), cgSnapshot);
        const auto verdict =
            scanVerdict(probes[i], *application, eligiblewindows::readVerdict(read, eligible.size()));
        record(pid, verdict, "scan");
        recordScanProbe(probes[i].identity, &read,
                        read ? std::optional(static_cast<int>(eligible.size())) : std::nullopt, verdict);
        services_.candidateScan.rememberProbe(
            pid, verdict == InventoryAdmissionProbeVerdict::skipNoEligible
                     ? std::optional(
                           ScanProbeGateDecision::Memo{probes[i].identity, cgSnapshot.windowIDs(pid), true})
                     : std::nullopt);
        if (verdict != InventoryAdmissionProbeVerdict::admit)
            continue;
        admit(*application, std::move(eligible),
              {.kind = InventoryAXReadOutcomeKind::success,
               .rawWindowCount = static_cast<int>(read->size()),
               .errorCode = std::nullopt},
              cgSnapshot, InventoryReconcileSource::initialEnumeration, InventoryReconcileReadMode::timed);
        logger_.info("scan: admitted pid={} ({})",
                     {platform::pub(std::to_string(pid)), platform::pub(application->localizedName.value_or(
                                                              application->bundleIdentifier.value_or("?")))});
        admitted = true;
    }
    if (admitted)
        owner_.publish(cgSnapshot.onScreenWindowIDs);
}

void AppAdmission::recordScanProbe(const ScanAdmissionDecision::ProcessIdentity& probed,
                                   const AXWindowReadResult* read, std::optional<int> eligibleCount,
                                   InventoryAdmissionProbeVerdict verdict) {
    if (!isLogging())
        return;
    InventoryAdmissionProbePayload payload{
        .source = InventoryAdmissionProbeSource::scan,
        .pid = probed.pid,
        .bundleID = probed.bundleID,
        .processStartTimeSec = probed.startTimeSec,
        .processStartTimeUsec = probed.startTimeUsec,
        .readMode = InventoryReconcileReadMode::timed,
        .messagingTimeoutMs = static_cast<int>(std::lround(scanProbeTimeout_ * 1000)),
        .maxAttempts = 1,
        .readResult = read && *read ? InventoryAdmissionProbeReadResult::success
                                    : InventoryAdmissionProbeReadResult::unread,
        .errorCode = read && !*read ? std::optional(platform::code(read->error())) : std::nullopt,
        .rawWindowCount = read && *read ? std::optional(static_cast<int>((*read)->size())) : std::nullopt,
        .eligibleWindowCount = eligibleCount,
        .verdict = verdict};
    services_.inventoryLog.record(std::move(payload), now());
}

} // namespace wrenfold
