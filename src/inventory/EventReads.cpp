#include "inventory/EventReads.h"

#include "diagnostics/InventoryProbeEvents.h"
#include "inventory/AbsentSeatWatch.h"
#include "inventory/EligibleWindows.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "platform/Processes.h"
#include "platform/Scheduler.h"
#include "platform/WindowServer.h"

#include <algorithm>

namespace wrenfold {

namespace {

bool readsWholeList(InventoryReconcileSource source) {
    return source == InventoryReconcileSource::frontmostPoll;
}

// Where a read's window list comes from: the process's own windows, the whole list (reusing the cache's
// capture where the ticket allows), or, for a read with absence probes, a fresh whole list.
struct WindowListSource {
    enum class Kind { process, wholeList, fresh };
    Kind kind = Kind::process;
    platform::Pid pid = 0;
    // A whole list's cache as the read started.
    std::optional<CGSnapshotReuseTicket> ticket;

    // What the read can have without a whole-list capture; nothing when it needs one.
    std::optional<CGSnapshotAcquisition> reuse(const AXWindowReadResult& read,
                                               const ProcessCGSnapshotProvider& processProvider,
                                               const OnScreenWindowIDsProvider& onScreenProvider) const {
        switch (kind) {
        case Kind::process:
            return CGSnapshotAcquisition{processProvider(pid), std::nullopt, true, {}};
        case Kind::wholeList:
            return WindowListCaptureCache::reuse(*ticket, read, onScreenProvider);
        case Kind::fresh:
            break;
        }
        return std::nullopt;
    }
    // The whole-list capture, when reuse() had nothing.
    CGSnapshotAcquisition capture(const CGSnapshotProvider& snapshotProvider) const {
        return kind == Kind::fresh ? WindowListCaptureCache::acquireFresh(*ticket, snapshotProvider)
                                   : WindowListCaptureCache::capture(*ticket, snapshotProvider);
    }
};

} // namespace

EventReads::EventReads(Services services, TrackedApps& apps, Owner owner, bool asynchronous)
    : services_(std::move(services)), apps_(apps), owner_(std::move(owner)), asynchronous_(asynchronous) {}

ScanAdmissionDecision::ProcessIdentity EventReads::keptIdentity(TrackedApp& app) const {
    if (!app.startTime)
        app.startTime = services_.processes.startTime(app.entry.pid);
    return ScanAdmissionDecision::ProcessIdentity::of(app.entry.pid, app.startTime,
                                                      app.entry.bundleIdentifier);
}

bool EventReads::isStillTheProcess(const TrackedApp& app,
                                   const ScanAdmissionDecision::ProcessIdentity& kept) const {
    return ScanAdmissionDecision::isSameProcess(
        kept, app.entry.pid, services_.processes.startTime(app.entry.pid), app.entry.bundleIdentifier);
}

WindowListCaptureCache::ApplicationState EventReads::captureState(const TrackedApp& app) const {
    const auto seats = app.entry.seatFlags();
    return {.hasAbsenceClock = seats.hasAbsenceClock,
            .hasPhantomCandidate = seats.hasPhantomCandidate,
            .observerActive = app.hasActiveObserver()};
}

PendingEventRead EventReads::begin(TrackedApp& app, InventoryReconcileSource source,
                                   std::vector<AbsentSeatProbeRequest> probes) {
    return app.reads.begin({.token = ++nextToken_,
                            .mutationGeneration = 0,
                            .identity = keptIdentity(app),
                            .source = source,
                            .absenceProbes = std::move(probes)});
}

void EventReads::request(platform::Pid pid, InventoryReconcileSource source) {
    auto* app = apps_.find(pid);
    if (!app)
        return;
    if (!asynchronous_) {
        owner_.reconcileNow(pid, source);
        return;
    }
    if (app->reads.isReading()) {
        app->reads.fold(source);
        return;
    }
    auto pending = begin(*app, source, services_.absentSeats.takeDue(pid));
    // The window list a read ends with: what it can have without a whole-list capture (nothing when it needs
    // one), and that capture. A plain value, not two function objects: the frontmost poll asks twice a
    // second.
    WindowListSource list{.kind = WindowListSource::Kind::process, .pid = pid, .ticket = std::nullopt};
    if (readsWholeList(source)) {
        list.kind =
            pending.absenceProbes.empty() ? WindowListSource::Kind::wholeList : WindowListSource::Kind::fresh;
        list.ticket = services_.captureCache.makeTicket(captureState(*app));
    }

    if (readsWithoutWaiting(pid, pending)) {
        // A worker's wake-up and the hand back cost more than a read answered from memory; the result is
        // still applied on a later turn. Only a whole-list capture, which grows with the desktop, goes to the
        // worker, and not one the window server says would list what the last one did.
        auto read = app->keptRead.read(services_.reader, pid, kReadTimeout);
        auto acquisition =
            list.reuse(*read, services_.processSnapshotProvider, services_.captureCache.onScreenProvider());
        if (!acquisition && services_.captureCache.snapshotIsCurrent())
            acquisition = list.capture(services_.captureCache.snapshotProvider());
        if (acquisition) {
            services_.scheduler.post(
                lifetime_.token(),
                [this, pid, pending = std::move(pending), read = std::move(read),
                 acquisition = std::move(*acquisition)] { complete(pid, pending, read, acquisition, {}); });
            return;
        }
        services_.readQueue->async([this, scheduler = &services_.scheduler, owner = lifetime_.token(), pid,
                                    pending, read = std::move(read), list = std::move(list),
                                    snapshotProvider = services_.captureCache.snapshotProvider()] {
            scheduler->post(owner, [this, pid, pending, read, acquisition = list.capture(snapshotProvider)] {
                complete(pid, pending, read, acquisition, {});
            });
        });
        return;
    }
    // The worker uses only what it was handed; the reads may be gone when the result comes back.
    services_.readQueue->async([this, reader = services_.reader, prober = services_.prober,
                                scheduler = &services_.scheduler, owner = lifetime_.token(), pid, pending,
                                list = std::move(list), processProvider = services_.processSnapshotProvider,
                                onScreenProvider = services_.captureCache.onScreenProvider(),
                                snapshotProvider = services_.captureCache.snapshotProvider()] {
        SharedWindowRead read =
            std::make_shared<const AXWindowReadResult>(reader.readWindows(pid, kReadTimeout));
        std::vector<AbsentSeatProbeEvidence> evidence;
        // Probes need the window list as it is after them.
        if (*read && !pending.absenceProbes.empty())
            evidence = prober.probe(pending.absenceProbes);
        auto acquisition = list.reuse(*read, processProvider, onScreenProvider);
        scheduler->post(
            owner, [this, pid, pending, read = std::move(read),
                    acquisition = acquisition ? std::move(*acquisition) : list.capture(snapshotProvider),
                    evidence = std::move(evidence)] { complete(pid, pending, read, acquisition, evidence); });
    });
}

bool EventReads::answersWithoutWaiting(platform::Pid pid) const {
    return services_.reader.accessibility().answersWithoutWaiting(pid) &&
           services_.windowServer.answersWithoutWaiting();
}

bool EventReads::readsWithoutWaiting(platform::Pid pid, const PendingEventRead& pending) const {
    return pending.absenceProbes.empty() && answersWithoutWaiting(pid);
}

void EventReads::complete(platform::Pid pid, const PendingEventRead& pending, const SharedWindowRead& read,
                          const CGSnapshotAcquisition& acquisition,
                          const std::vector<AbsentSeatProbeEvidence>& evidence) {
    services_.captureCache.adopt(acquisition);
    const auto outcome = apply(pid, pending, read, acquisition.snapshot, evidence);
    if (outcome == Outcome::staleToken || outcome == Outcome::skipped) {
        for (const auto& record : evidence) {
            services_.absentSeats.logProbe(pid, record,
                                           outcome == Outcome::staleToken
                                               ? InventoryAbsenceProbeVerdict::discardedStaleToken
                                               : InventoryAbsenceProbeVerdict::discardedSkipped,
                                           std::nullopt, std::nullopt);
        }
    }
    if (outcome == Outcome::staleToken)
        return;
    if (!readsWholeList(pending.source)) {
        if (outcome == Outcome::changed)
            owner_.publishProcess(acquisition.snapshot);
    } else if (outcome == Outcome::changed ||
               owner_.onScreenChanged(acquisition.snapshot.onScreenWindowIDs())) {
        owner_.publish(acquisition.snapshot.onScreenWindowIDs());
    }
    followUp(pid);
}

void EventReads::readInOrder(const std::vector<platform::Pid>& pids, const SharedCGWindowSnapshot& cgSnapshot,
                             std::optional<platform::TimeInterval> timeout) {
    std::vector<std::pair<platform::Pid, PendingEventRead>> jobs;
    std::vector<TrackedApp*> tracked;
    for (const auto pid : pids) {
        if (auto* app = apps_.find(pid)) {
            jobs.emplace_back(pid, begin(*app, InventoryReconcileSource::periodicReconcile, {}));
            tracked.push_back(app);
        }
    }
    if (jobs.empty())
        return;
    auto completion = [this, jobs, cgSnapshot](const std::vector<SharedWindowRead>& reads) {
        completeInOrder(jobs, reads, cgSnapshot);
    };
    if (std::ranges::all_of(jobs, [this](const auto& job) { return answersWithoutWaiting(job.first); })) {
        // As for one read: no worker's wake-up for answers kept in memory, still applied on a later turn, and
        // a read the desktop vouches for is the one kept, as the pass's due reads come round at rest too.
        std::vector<SharedWindowRead> reads;
        for (std::size_t i = 0; i < jobs.size(); ++i)
            reads.push_back(tracked[i]->keptRead.read(services_.reader, jobs[i].first, timeout));
        services_.scheduler.post(lifetime_.token(), [completion = std::move(completion),
                                                     reads = std::move(reads)] { completion(reads); });
        return;
    }
    auto readAll = [reader = services_.reader, jobs, timeout] {
        std::vector<SharedWindowRead> reads;
        for (const auto& job : jobs)
            reads.push_back(
                std::make_shared<const AXWindowReadResult>(reader.readWindows(job.first, timeout)));
        return reads;
    };
    platform::asyncThenMain(*services_.readQueue, services_.scheduler, lifetime_.token(), std::move(readAll),
                            std::move(completion));
}

void EventReads::completeInOrder(const std::vector<std::pair<platform::Pid, PendingEventRead>>& jobs,
                                 const std::vector<SharedWindowRead>& reads,
                                 const SharedCGWindowSnapshot& cgSnapshot) {
    std::vector<platform::Pid> followUps;
    bool changed = false;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const auto outcome = apply(jobs[i].first, jobs[i].second, reads[i], cgSnapshot, {});
        if (outcome == Outcome::staleToken)
            continue;
        changed = changed || outcome == Outcome::changed;
        followUps.push_back(jobs[i].first);
    }
    if (changed)
        owner_.publish(cgSnapshot.onScreenWindowIDs());
    for (const auto pid : followUps)
        followUp(pid);
}

EventReads::Outcome EventReads::apply(platform::Pid pid, const PendingEventRead& pending,
                                      const SharedWindowRead& read, const SharedCGWindowSnapshot& cgSnapshot,
                                      const std::vector<AbsentSeatProbeEvidence>& evidence) {
    auto* app = apps_.find(pid);
    // A process forgotten while its read was out: the read went with it.
    if (!app)
        return Outcome::skipped;
    switch (app->reads.complete(pending)) {
    case EventReadCoordinator::Completion::stale:
        return Outcome::staleToken;
    case EventReadCoordinator::Completion::skipped:
        return Outcome::skipped;
    case EventReadCoordinator::Completion::current:
        break;
    }
    // The pid may have gone to another process since the tracked one's start time was kept.
    if (!isStillTheProcess(*app, pending.identity))
        return Outcome::skipped;

    PreloadedRead preloaded;
    preloaded.readMode = InventoryReconcileReadMode::timed;
    if (const auto& windows = *read) {
        const auto& eligible =
            app->eligibleWindows.of(services_.eligibility, read, app->keptRead.lineageOf(read),
                                    eligiblewindows::application(app->entry), cgSnapshot);
        preloaded.windows = eligible.windows;
        preloaded.outcome = {InventoryAXReadOutcomeKind::success, static_cast<int>(windows->size()),
                             std::nullopt};
        preloaded.readWindowIDs = eligible.readWindowIDs;
    } else {
        preloaded.outcome = {InventoryAXReadOutcomeKind::unread, 0, platform::code(windows.error())};
    }
    for (const auto& record : evidence)
        preloaded.absenceEvidence.insert_or_assign(record.request.windowNumber, record);
    return owner_.reconcile(pid, cgSnapshot, pending.source, std::move(preloaded)) ? Outcome::changed
                                                                                   : Outcome::unchanged;
}

void EventReads::followUp(platform::Pid pid) {
    if (auto* app = apps_.find(pid)) {
        if (const auto source = app->reads.takeTrailing())
            request(pid, *source);
    }
    services_.absentSeats.rearm(pid);
}

} // namespace wrenfold
