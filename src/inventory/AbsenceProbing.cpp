#include "inventory/AbsenceProbing.h"

#include <algorithm>
#include <cmath>
#include <ranges>
#include <utility>

namespace wrenfold {

namespace {

// Whether any seat has a probe: one pass over the table, where the chip order would look each seat up.
bool anyProbed(const AppEntry& app) {
    return std::ranges::any_of(*app.windowsByID,
                               [](const auto& seat) { return seat.second.absentProbe.has_value(); });
}

} // namespace

std::vector<AbsentSeatProbeRequest> AbsenceProbing::takeDue(AppEntry& app,
                                                            const WindowSubscriptionLedger* subscriptions,
                                                            platform::TimeInterval nowUptime) {
    // Found without editing the seats: the frontmost poll asks at every read, and most reads have none due.
    if (!anyProbed(app))
        return {};
    std::vector<std::pair<platform::WindowNumber, const WindowEntry*>> due;
    for (const auto number : app.windowOrder) {
        const auto* seat = app.seat(number);
        if (seat && seat->absentProbe && seat->absentProbe->nextProbeUptime <= nowUptime)
            due.emplace_back(number, seat);
    }
    if (due.empty())
        return {};
    std::ranges::stable_sort(due, {},
                             [](const auto& seat) { return seat.second->absentProbe->nextProbeUptime; });
    if (due.size() > kMaxProbesPerRead)
        due.resize(kMaxProbesPerRead);

    // Edited from here in a table of the application's own, by number: the seats found are the shared ones.
    auto& seats = app.windowsByID.edit();
    std::vector<AbsentSeatProbeRequest> requests;
    for (const auto number : std::views::keys(due)) {
        auto& seat = seats.at(number);
        const auto* record = subscriptions ? subscriptions->record(seat.windowNumber) : nullptr;
        if (!record) {
            seat.absentProbe.reset();
            continue;
        }
        auto& state = *seat.absentProbe;
        // Advanced now, so a read that turns out stale or unread does not repeat the probe before its
        // back-off.
        state.nextProbeUptime =
            nowUptime + kBackoff[std::min<std::size_t>(state.probeCount, kBackoff.size() - 1)];
        ++state.probeCount;
        requests.push_back(
            {seat.windowNumber, seat.token, record->element, record->instanceID, state.probeCount});
    }
    return requests;
}

void AbsenceProbing::clearFirstHiddenMarks(AppEntry& app) {
    const auto marked = [](const WindowEntry& seat) {
        return seat.absentProbe && seat.absentProbe->firstHidden;
    };
    if (std::ranges::none_of(*app.windowsByID, [&](const auto& seat) { return marked(seat.second); }))
        return;
    for (auto& [number, seat] : app.windowsByID.edit()) {
        if (marked(seat))
            seat.absentProbe->firstHidden.reset();
    }
}

std::optional<AbsenceProbing::Judgement> AbsenceProbing::judge(WindowEntry& seat, const Sighting& sighting) {
    if (sighting.isOnScreen || sighting.readWindowIDs.contains(seat.windowNumber) || !sighting.record) {
        seat.absentProbe.reset();
        return std::nullopt;
    }
    const auto now = sighting.nowUptime;
    auto state = seat.absentProbe.value_or(
        AbsentSeatProbeState{.nextProbeUptime = now, .probeCount = 0, .firstHidden = {}});
    const auto* evidence = sighting.evidence;
    if (!evidence) {
        seat.absentProbe = state;
        return std::nullopt;
    }
    const auto previousMark = state.firstHidden;
    const auto verdict = AbsentSeatReleaseDecision::decide(
        {.evidenceMatches = evidence->request.seatToken == seat.token &&
                            evidence->request.windowNumber == seat.windowNumber &&
                            evidence->request.instanceID == sighting.record->instanceID,
         .element = evidence->element,
         .spaceClass = evidence->spaceClass(),
         .firstHidden = previousMark,
         .windowNumber = seat.windowNumber,
         .instanceID = evidence->request.instanceID,
         .nowUptime = now});
    switch (verdict) {
    case InventoryAbsenceProbeVerdict::markFirst:
        state.firstHidden =
            AbsentSeatProbeState::FirstHiddenMark{now, seat.windowNumber, evidence->request.instanceID};
        state.nextProbeUptime = now + AbsentSeatReleaseDecision::kConfirmAfter;
        break;
    case InventoryAbsenceProbeVerdict::holdMark:
        state.nextProbeUptime = previousMark->uptime + AbsentSeatReleaseDecision::kConfirmAfter;
        break;
    case InventoryAbsenceProbeVerdict::release:
        break;
    default:
        state.firstHidden.reset();
        break;
    }
    seat.absentProbe = state;
    return Judgement{.verdict = verdict,
                     .firstHiddenAgeMs = previousMark ? std::optional(static_cast<std::int64_t>(std::llround(
                                                            (now - previousMark->uptime) * 1000)))
                                                      : std::nullopt};
}

std::optional<platform::TimeInterval> AbsenceProbing::earliestProbe(const AppEntry& app) {
    // Walked in place rather than through a list of the seats: every frontmost read rearms.
    if (!anyProbed(app))
        return std::nullopt;
    std::optional<platform::TimeInterval> earliest;
    for (const auto number : app.windowOrder) {
        if (const auto* seat = app.seat(number); seat && seat->absentProbe)
            earliest = std::min(earliest.value_or(seat->absentProbe->nextProbeUptime),
                                seat->absentProbe->nextProbeUptime);
    }
    return earliest;
}

AbsenceProbing::Rearm AbsenceProbing::rearm(const AppEntry& app, platform::TimeInterval nowUptime,
                                            const Schedule& schedule) {
    timer_.cancel();
    const auto next = earliestProbe(app);
    if (!next)
        return Rearm::idle;
    const auto delay = *next - nowUptime;
    if (delay <= 0)
        return Rearm::due;
    if (delay >= kTimerHorizon)
        return Rearm::idle;
    timer_ = schedule(delay);
    return Rearm::armed;
}

} // namespace wrenfold
