#include "diagnostics/InventoryProbeEvents.h"
#include "diagnostics/RawValueEnum.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "inventory/AppTracker.h"
#include "inventory/EligibleWindows.h"
#include "model/SwitchValues.h"
#include "platform/Accessibility.h"
#include "platform/ApplicationHandle.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Clock.h"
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

} // namespace

void AppTracker::recordAdmission(platform::Pid pid, InventoryAdmissionProbeVerdict verdict,
                                 std::string_view source) {
    lastAdmissionVerdictByPID_.insert_or_assign(
        pid, DiagnosticAdmissionRecord{std::string(rawValue(verdict)), std::string(source), now()});
}

void AppTracker::runSeedScan() {
    const auto startedAt = services_.clock.uptime();
    const auto timeout = switchvalues::seedAxTimeout(services_.environment);
    const auto readMode = timeout ? InventoryReconcileReadMode::timed : InventoryReconcileReadMode::untimed;
    const auto cgSnapshot = captureCache_.snapshotProvider()();
    long admitted = 0;
    std::vector<std::string> unreadNames;

    for (const auto& application : services_.workspace.runningApplications()) {
        if (application.activationPolicy != platform::ActivationPolicy::regular ||
            application.bundleIdentifier == platform::kBundleIdentifier)
            continue;
        const auto pid = application.pid;
        const auto eligibility = eligiblewindows::application(application);
        const auto startTime = isLoggingInventory() ? processStartTime(pid) : std::nullopt;
        const auto read = reader_.readWindows(pid, timeout);

        auto eligible = eligiblewindows::of(windowEligibility_, read, eligibility, cgSnapshot);
        if (!read)
            unreadNames.push_back(applicationDisplayName(application));
        const auto verdict = application.bundleIdentifier == platform::kFinderBundleIdentifier
                                 ? InventoryAdmissionProbeVerdict::admitFinderPersistent
                                 : eligiblewindows::readVerdict(read, eligible.size());
        recordAdmission(pid, verdict, "seed");

        const std::optional<std::int32_t> errorCode =
            read ? std::nullopt : std::optional(platform::code(read.error()));
        const int rawCount = read ? static_cast<int>(read->size()) : 0;
        if (isLoggingInventory()) {
            InventoryAdmissionProbePayload payload{
                .source = InventoryAdmissionProbeSource::seed,
                .pid = pid,
                .bundleID = application.bundleIdentifier,
                .processStartTimeSec = startTime ? std::optional(startTime->seconds) : std::nullopt,
                .processStartTimeUsec = startTime ? std::optional(startTime->microseconds) : std::nullopt,
                .readMode = readMode,
                .messagingTimeoutMs = timeout ? std::optional(eventMilliseconds(*timeout)) : std::nullopt,
                .maxAttempts = timeout ? 1 : 2,
                .readResult = read ? InventoryAdmissionProbeReadResult::success
                                   : InventoryAdmissionProbeReadResult::unread,
                .errorCode = errorCode,
                .rawWindowCount = read ? std::optional(rawCount) : std::nullopt,
                .eligibleWindowCount = read ? std::optional(static_cast<int>(eligible.size())) : std::nullopt,
                .verdict = verdict};
            services_.inventoryLog.record(std::move(payload), now());
        }
        if (verdict != InventoryAdmissionProbeVerdict::admit &&
            verdict != InventoryAdmissionProbeVerdict::admitFinderPersistent)
            continue;
        ++admitted;
        admitApplication(
            application, std::move(eligible),
            {.kind = read ? InventoryAXReadOutcomeKind::success : InventoryAXReadOutcomeKind::unread,
             .rawWindowCount = rawCount,
             .errorCode = errorCode},
            cgSnapshot, InventoryReconcileSource::seed, readMode);
    }
    rebuildSnapshot(cgSnapshot.onScreenWindowIDs);
    logger_.info("seed done: {} admitted, {} unread [{}], elapsed={}s",
                 {platform::pub(std::to_string(admitted)), platform::pub(std::to_string(unreadNames.size())),
                  platform::pub(joined(unreadNames)),
                  platform::pub(twoDecimals(services_.clock.uptime() - startedAt))});
}

void AppTracker::admitApplication(const platform::RunningApplication& application,
                                  std::vector<AXWindowSnapshot> eligible,
                                  const InventoryAXReadOutcome& outcome,
                                  const AppTrackerCGWindowSnapshot& cgSnapshot,
                                  InventoryReconcileSource source, InventoryReconcileReadMode readMode) {
    trackApplication(application, std::nullopt);
    // The read admission made is handed on, so the windows are not read twice.
    reconcileWindows(application.pid, cgSnapshot, now(), source,
                     PreloadedRead{.windows = std::move(eligible),
                                   .outcome = outcome,
                                   .readMode = readMode,
                                   .readWindowIDs = std::nullopt,
                                   .absenceEvidence = {}});
}

void AppTracker::scheduleRetryAdmission(const platform::RunningApplication& application,
                                        std::span<const platform::TimeInterval> delays) {
    // Each attempt waits its own delay from now; they are never cancelled, only dropped with the tracker. The
    // application is held by a handle, so an attempt sees it as it is then (hidden since, say), not as
    // launched.
    const platform::ApplicationHandle handle(services_.workspace, application);
    for (const auto delay : delays)
        afterDetached(delay, [this, handle] { attemptRetryAdmission(handle); });
}

void AppTracker::attemptRetryAdmission(const platform::ApplicationHandle& handle) {
    const auto pid = handle.pid();
    if (apps_.contains(pid)) {
        reconcileTrackedApp(pid, InventoryReconcileSource::initialEnumeration);
        return;
    }
    const auto launched = handle.current();
    if (!launched || !services_.processes.isAlive(pid))
        return;
    auto before = identity(pid, launched->bundleIdentifier);
    // The worker touches no tracker state; the tracker may be gone when the read comes back.
    readQueue_->async([this, reader = reader_, scheduler = &services_.scheduler, owner = lifetime_.token(),
                       handle, before = std::move(before)] {
        auto read = reader.readWindows(handle.pid(), std::nullopt);
        scheduler->post(owner, [this, handle, before, read = std::move(read)] {
            const auto application = handle.current();
            if (!application || !services_.processes.isAlive(application->pid))
                return;
            if (!ScanAdmissionDecision::isSameProcess(
                    before, identity(application->pid, application->bundleIdentifier)))
                return;
            const auto cgSnapshot = captureCache_.snapshotProvider()();
            const auto eligibility = eligiblewindows::application(*application);
            const bool anyEligible = read && std::ranges::any_of(*read, [&](const AXWindowSnapshot& window) {
                                         return eligiblewindows::isEligible(windowEligibility_, window, eligibility, cgSnapshot);
                                     });
            const auto verdict = eligiblewindows::readVerdict(read, anyEligible ? 1 : 0);
            recordAdmission(application->pid, verdict, "launchRetry");
            if (verdict != InventoryAdmissionProbeVerdict::admit)
                return;
            trackApplication(*application, InventoryReconcileSource::initialEnumeration);
            rebuildSnapshot();
        });
    });
}

} // namespace wrenfold
