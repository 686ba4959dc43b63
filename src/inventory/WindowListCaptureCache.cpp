#include "inventory/WindowListCaptureCache.h"

#include "model/EnvironmentSwitch.h"
#include "platform/Clock.h"

#include <algorithm>

namespace wrenfold {

WindowListCaptureCache::WindowListCaptureCache(bool reuseEnabled, const platform::Clock& clock,
                                               CGSnapshotProvider snapshotProvider,
                                               OnScreenWindowIDsProvider onScreenProvider,
                                               std::function<bool()> snapshotIsCurrent)
    : reuseEnabled_(reuseEnabled), clock_(clock), snapshotProvider_(std::move(snapshotProvider)),
      onScreenProvider_(std::move(onScreenProvider)), snapshotIsCurrent_(std::move(snapshotIsCurrent)) {}

WindowListCaptureCache::WindowListCaptureCache(bool reuseEnabled, const platform::Clock& clock,
                                               WindowListCaptures captures)
    : WindowListCaptureCache(reuseEnabled, clock, std::move(captures.snapshot), std::move(captures.onScreen),
                             std::move(captures.snapshotIsCurrent)) {}

bool WindowListCaptureCache::reuseEnabled(const platform::Environment& environment) {
    return isEnabled(EnvironmentSwitch::cgSnapshotReuse, environment);
}

CGSnapshotReuseTicket WindowListCaptureCache::makeTicket(const ApplicationState& application) const {
    const double now = clock_.uptime();
    CGSnapshotReuseTicket ticket;
    ticket.input = {
        .reuseEnabled = reuseEnabled_,
        .hasCache = cachedSnapshot_.has_value() && cachedProbeIDs_.has_value(),
        .cachedCaptureFailed = !cachedSnapshot_ || (*cachedSnapshot_)->captureFailed,
        .cacheAge = now - cachedAtUptime_,
        .generationMatches = eventGeneration_ == cachedGeneration_,
        .hasAbsenceClock = application.hasAbsenceClock,
        .hasPhantomCandidate = application.hasPhantomCandidate,
        .observerActive = application.observerActive,
    };
    ticket.cachedSnapshot = cachedSnapshot_;
    ticket.cachedProbeIDs = cachedProbeIDs_;
    ticket.uptime = now;
    ticket.generation = eventGeneration_;
    return ticket;
}

void WindowListCaptureCache::adopt(const CGSnapshotAcquisition& acquisition) {
    if (!reuseEnabled_ || !acquisition.probeIDs)
        return;
    if (!acquisition.fresh) {
        // The reuse found these numbers equal to the kept ones: keeping the set the provider handed out lets
        // the next check at rest compare by address.
        if (cachedProbeIDs_ && acquisition.ticket.cachedProbeIDs &&
            cachedProbeIDs_->sharesWith(*acquisition.ticket.cachedProbeIDs))
            cachedProbeIDs_ = acquisition.probeIDs;
        return;
    }
    if (acquisition.ticket.uptime < cachedAtUptime_)
        return;
    cachedSnapshot_ = acquisition.snapshot;
    cachedProbeIDs_ = acquisition.probeIDs;
    cachedAtUptime_ = acquisition.ticket.uptime;
    cachedGeneration_ = acquisition.ticket.generation;
}

CGSnapshotAcquisition WindowListCaptureCache::acquire(const CGSnapshotReuseTicket& ticket,
                                                      const AXWindowReadResult& axRead,
                                                      const CGSnapshotProvider& snapshotProvider,
                                                      const OnScreenWindowIDsProvider& onScreenProvider) {
    if (auto reused = reuse(ticket, axRead, onScreenProvider))
        return std::move(*reused);
    return capture(ticket, snapshotProvider);
}

std::optional<CGSnapshotAcquisition>
WindowListCaptureCache::reuse(const CGSnapshotReuseTicket& ticket, const AXWindowReadResult& axRead,
                              const OnScreenWindowIDsProvider& onScreenProvider) {
    // Only a reusable cache needs the on-screen check; a fresh capture carries its own on-screen numbers, so
    // a read that must capture anyway lists the windows once.
    if (CGSnapshotReuseDecision::decide(ticket.input) != CGSnapshotReuseDecision::Verdict::reuse ||
        !ticket.cachedSnapshot)
        return std::nullopt;
    auto probeIDs = onScreenProvider();
    // A window of the read that the cached list had below the normal layer may have moved up since. Mostly
    // none is below, and then the read's windows are not walked.
    const auto& below = (*ticket.cachedSnapshot)->belowNormalLayerWindowIDs;
    const bool readWindowBelow =
        !below.empty() && axRead && std::ranges::any_of(*axRead, [&below](const AXWindowSnapshot& window) {
            return window.windowNumber && below.contains(*window.windowNumber);
        });
    const bool onScreenChanged =
        ticket.cachedProbeIDs ? probeIDs != *ticket.cachedProbeIDs : !probeIDs->empty();
    if (onScreenChanged || readWindowBelow)
        return std::nullopt;
    return CGSnapshotAcquisition{*ticket.cachedSnapshot, std::move(probeIDs), false, ticket};
}

CGSnapshotAcquisition WindowListCaptureCache::capture(const CGSnapshotReuseTicket& ticket,
                                                      const CGSnapshotProvider& snapshotProvider) {
    if (CGSnapshotReuseDecision::decide(ticket.input) == CGSnapshotReuseDecision::Verdict::reuseDisabled)
        return acquireFresh(ticket, snapshotProvider);
    SharedCGWindowSnapshot capture(snapshotProvider());
    // The window server handed back the kept capture: the kept numbers hold what it has on screen.
    auto probeIDs =
        ticket.cachedSnapshot && ticket.cachedProbeIDs && ticket.cachedSnapshot->sharesWith(capture)
            ? *ticket.cachedProbeIDs
            : capture.onScreenWindowIDs();
    return {std::move(capture), std::move(probeIDs), true, ticket};
}

CGSnapshotAcquisition WindowListCaptureCache::acquireFresh(const CGSnapshotReuseTicket& ticket,
                                                           const CGSnapshotProvider& snapshotProvider) {
    return {snapshotProvider(), std::nullopt, true, ticket};
}

} // namespace wrenfold
