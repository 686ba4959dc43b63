#include "inventory/SeatSubscriptions.h"

#include "accessibility/AppWindowObserver.h"
#include "diagnostics/InventoryProbeEvents.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace wrenfold {

namespace {

double roundedToTenth(double value) {
    return std::round(value * 10) / 10;
}

} // namespace

SeatSubscriptions::SeatSubscriptions(Services services, TrackedApps& apps)
    : services_(services), apps_(apps) {}

bool SeatSubscriptions::isLogging() const {
    return services_.inventoryLog.configuration().enabled;
}

void SeatSubscriptions::subscribe(platform::Pid pid, const platform::AXElement& element,
                                  platform::WindowNumber windowNumber,
                                  const std::optional<InventoryReconcileContext>& context) {
    auto* app = apps_.find(pid);
    if (!app || !app->observer)
        return;
    const auto answer = app->observer->subscribeWindow(element, windowNumber);
    if (const auto* report = std::get_if<WindowSubscriptionAttemptReport>(&answer)) {
        logAttempt(*report, context, std::nullopt);
    } else if (const auto* candidate = std::get_if<WindowSubscriptionRetryCandidate>(&answer)) {
        retryCandidates_.push_back(*candidate);
        if (!retryFlushScheduled_) {
            retryFlushScheduled_ = true;
            services_.scheduler.post(lifetime_.token(), [this] { flushRetries(); });
        }
    }
}

void SeatSubscriptions::logDestroyNotified(platform::Pid pid, platform::WindowNumber windowNumber,
                                           std::optional<std::uint64_t> instanceID) {
    if (!isLogging())
        return;
    const auto* app = apps_.find(pid);
    InventoryWindowSubscriptionPayload payload;
    payload.event = InventoryWindowSubscriptionEvent::destroyNotified;
    payload.pid = pid;
    payload.bundleID = app ? app->entry.bundleIdentifier : std::nullopt;
    payload.windowNumber = windowNumber;
    payload.instanceID = instanceID;
    payload.removedCurrent = instanceID.has_value();
    services_.inventoryLog.record(std::move(payload), services_.clock.now());
}

void SeatSubscriptions::logAttempt(const WindowSubscriptionAttemptReport& report,
                                   const std::optional<InventoryReconcileContext>& context,
                                   std::optional<std::uint64_t> flushID) {
    if (!isLogging())
        return;
    std::map<WindowSubscriptionNotification, std::int32_t> results;
    for (const auto& [item, error] : report.results)
        results.emplace(item, platform::code(error));
    const auto* app = apps_.find(report.pid);
    InventoryWindowSubscriptionPayload payload;
    payload.event = InventoryWindowSubscriptionEvent::attempt;
    payload.context = context;
    payload.flushID = flushID;
    payload.pid = report.pid;
    payload.bundleID = app ? app->entry.bundleIdentifier : std::nullopt;
    payload.windowNumber = report.windowNumber;
    payload.instanceID = report.instanceID;
    payload.previousInstanceID = report.previousInstanceID;
    payload.kind = report.kind;
    payload.results = std::move(results);
    payload.stop = report.stop;
    payload.covered = report.covered;
    payload.durationMs = roundedToTenth(report.durationMs);
    services_.inventoryLog.record(std::move(payload), services_.clock.now());
}

void SeatSubscriptions::flushRetries() {
    retryFlushScheduled_ = false;
    auto candidates = std::exchange(retryCandidates_, {});
    if (candidates.empty())
        return;
    const auto flushID = ++nextRetryFlushID_;
    auto ordered = candidates;
    std::ranges::stable_sort(ordered, [](const auto& a, const auto& b) {
        return std::tie(a.retryAt, a.pid, a.windowNumber) < std::tie(b.retryAt, b.pid, b.windowNumber);
    });
    // At most one retry per turn; the rest come back when a later round finds them due again.
    std::optional<WindowSubscriptionAttemptReport> report;
    int skipped = 0;
    for (const auto& candidate : ordered) {
        if (const auto* app = apps_.find(candidate.pid); app && app->observer)
            report = app->observer->retrySubscription(candidate);
        if (report)
            break;
        ++skipped;
    }
    if (!isLogging())
        return;
    InventorySubscriptionRetryFlushPayload payload;
    payload.flushID = flushID;
    payload.skippedInvalid = skipped;
    for (const auto& candidate : candidates)
        payload.candidates.push_back({candidate.pid, candidate.windowNumber});
    if (report) {
        payload.executedPID = report->pid;
        payload.executedWindowNumber = report->windowNumber;
        payload.durationMs = report->durationMs;
    }
    services_.inventoryLog.record(std::move(payload), services_.clock.now());
    if (report)
        logAttempt(*report, std::nullopt, flushID);
}

} // namespace wrenfold
