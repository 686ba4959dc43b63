#include "diagnostics/InventoryOrderProjectionSample.h"
#include "diagnostics/InventoryPhantomHeldDeduplicator.h"
#include "diagnostics/InventoryReconcileRounds.h"
#include "diagnostics/WindowInventoryLogEvent.h"
#include "platform/ExactJson.h"

#include <gtest/gtest.h>

using namespace wrenfold;
using platform::Date;
using platform::Rect;

namespace {

std::string payloadText(const WindowInventoryLogEvent& event) {
    return platform::exactjson::write(event.payloadJson());
}

InventoryReconcileContext context() {
    InventoryReconcileContext result;
    result.roundID = 1;
    result.appReconcileOrdinal = 1;
    result.source = InventoryReconcileSource::windowCreated;
    return result;
}
constexpr const char* kContext =
    R"("context":{"appReconcileOrdinal":1,"axReadOutcome":{"kind":"success",)"
    R"("rawWindowCount":0},"roundID":1,"source":"windowCreated","usedPreloadedAX":false})";

TEST(InventoryEvents, EveryEventIsNamedForItsCaseAndItsPayloadIsTheRecordAlone) {
    const std::vector<std::pair<WindowInventoryLogEvent, std::string_view>> events = {
        {InventorySessionStartPayload{}, "sessionStart"},
        {InventorySeatCreatedPayload{}, "seatCreated"},
        {InventoryPhantomHeldPayload{}, "phantomHeld"},
        {InventoryPhantomHealedPayload{}, "phantomHealed"},
        {InventoryShadowPoolPayload{}, "shadowPoolState"},
        {InventorySeatReleasedPayload{}, "seatReleased"},
        {InventoryOrderProjectionChangedPayload{}, "orderProjectionChanged"},
        {InventoryOrderMemoryDroppedPayload{}, "orderMemoryDropped"},
        {InventoryOrderChipPlacedPayload{}, "orderChipPlaced"},
        {InventoryAdmissionProbePayload{}, "admissionProbe"},
        {InventoryReconcileUnreadPayload{}, "reconcileUnread"},
        {InventoryTitleHeldPayload{}, "titleHeld"},
        {InventoryWindowSubscriptionPayload{}, "windowSubscription"},
        {InventorySubscriptionRetryFlushPayload{}, "subscriptionRetryFlush"},
        {InventoryAbsenceProbePayload{}, "absenceProbe"},
    };
    for (const auto& [event, name] : events) {
        EXPECT_EQ(event.name(), name);
        const auto payload = event.payloadJson();
        EXPECT_TRUE(payload.is_object());
        EXPECT_FALSE(payload.contains(std::string(name))) << name;
    }
}

TEST(InventoryEvents, OptionalMembersAreLeftOutAndFixedOnesAlwaysWritten) {
    InventoryAdmissionProbePayload unread;
    unread.source = InventoryAdmissionProbeSource::scan;
    unread.pid = 501;
    unread.readMode = InventoryAdmissionReadMode::timed;
    unread.messagingTimeoutMs = 100;
    unread.readResult = InventoryAdmissionProbeReadResult::unread;
    unread.errorCode = -25204;
    unread.verdict = InventoryAdmissionProbeVerdict::skipUnread;

    InventoryAbsenceProbePayload discarded;
    discarded.pid = 7;
    discarded.seatToken = "s9";
    discarded.windowNumber = 12;
    discarded.instanceID = 3;
    discarded.element = InventoryAbsenceProbeElement::dead;
    discarded.elementErrorCode = -25202;
    discarded.spaceClass = InventoryAbsenceSpaceClass::includesNonCurrent;
    discarded.verdict = InventoryAbsenceProbeVerdict::discardedStaleToken;
    discarded.currentSpaceIDs = std::vector<std::int64_t>{5, 1};
    discarded.probeCount = 2;

    InventoryWindowSubscriptionPayload destroyed;
    destroyed.event = InventoryWindowSubscriptionEvent::destroyNotified;
    destroyed.pid = 7;
    destroyed.windowNumber = 12;
    destroyed.removedCurrent = false;

    InventoryPhantomHealedPayload healed;
    healed.context = context();
    healed.pid = 7;
    healed.releasedSeatToken = "s1";
    healed.releasedActiveWindowNumber = 4;
    healed.absenceEpisodeID = "E";

    InventoryReconcileUnreadPayload noError;
    noError.pid = 7;
    noError.source = InventoryReconcileSource::frontmostPoll;
    noError.readMode = InventoryReconcileReadMode::untimed;

    InventorySubscriptionRetryFlushPayload idleFlush;
    idleFlush.flushID = 9;
    idleFlush.candidates = {{7, 12}};

    InventoryOrderMemoryDroppedPayload dropped;
    dropped.chipID = "cgw-1";
    dropped.absentForMs = 0;

    const std::vector<std::pair<WindowInventoryLogEvent, std::string>> cases = {
        {unread,
         R"({"errorCode":-25204,"maxAttempts":1,"messagingTimeoutMs":100,"pid":501,"readMode":"timed",)"
         R"("readResult":"unread","source":"scan","verdict":"skipUnread"})"},
        {discarded,
         R"({"cgWindowID":12,"currentSpaceIDs":[1,5],"element":"dead","elementErrorCode":-25202,)"
         R"("instanceID":3,"pid":7,"probeCount":2,"seatToken":"s9","spaceClass":"includesNonCurrent",)"
         R"("verdict":"discarded:staleToken"})"},
        {destroyed, R"({"cgWindowID":12,"event":"destroyNotified","pid":7,"removedCurrent":false})"},
        {healed, R"({"absenceEpisodeID":"E",)" + std::string(kContext) +
                     R"(,"ownerCandidateCount":0,"pid":7,"releasedActiveCgID":4,"releasedSeatToken":"s1"})"},
        {noError, R"({"errorCode":-25200,"pid":7,"readMode":"untimed","source":"frontmostPoll",)"
                  R"("usedPreloadedAX":false})"},
        {idleFlush, R"({"candidates":[{"cgWindowID":12,"pid":7}],"flushID":9,"skippedInvalid":0})"},
        {dropped, R"({"absentForMs":0,"chipID":"cgw-1","previousIndex":-1})"},
    };
    for (const auto& [event, expected] : cases) {
        EXPECT_EQ(payloadText(event), expected) << event.name();
    }
}

TEST(InventoryEvents, AttemptDurationsAreRoundedToTenthsWithHalvesAwayFromZero) {
    const struct {
        double ms;
        const char* written;
    } cases[] = {{12.34, "12.3"}, {12.36, "12.4"}, {12.25, "12.3"}, {0.04, "0"}};
    for (const auto& c : cases) {
        InventoryWindowSubscriptionPayload attempt;
        attempt.kind = WindowSubscriptionAttemptKind::retry;
        attempt.stop = WindowSubscriptionStop::timeoutSkippedRest;
        attempt.results = {{{WindowSubscriptionNotification::titleChanged, 0},
                            {WindowSubscriptionNotification::destroyed, -25204}}};
        attempt.covered = false;
        attempt.durationMs = c.ms;
        EXPECT_EQ(payloadText(attempt),
                  std::string(R"({"cgWindowID":0,"covered":false,"durationMs":)") + c.written +
                      R"(,"event":"attempt","kind":"retry","pid":0,"results":{"destroyed":-25204,)"
                      R"("titleChanged":0},"stop":"timeoutSkippedRest"})");
    }
}

TEST(InventoryEvents, ShadowPoolWritesItsPoolsAscendingWithWhatWasAddedAndRemoved) {
    InventoryShadowPoolPayload pool;
    pool.context = context();
    pool.pid = 3;
    pool.status = InventoryShadowPoolStatus::changed;
    pool.previousSuccessfulRoundID = 4;
    pool.before = {30, 10, 20};
    pool.after = {40, 20, 10};
    EXPECT_EQ(payloadText(pool),
              R"({"added":[40],"after":[10,20,40],"before":[10,20,30],"cgWindowCount":0,)" +
                  std::string(kContext) +
                  R"(,"eligibleWindowCount":0,"pid":3,)"
                  R"("previousSuccessfulRoundID":4,"removed":[30],"status":"changed"})");
}

TEST(InventoryEvents, SeatCreatedComparesTheCandidateWithEachExistingSeat) {
    const InventoryCandidateWindow candidate{77, "Inbox\u200B ", Rect(100, 100, 800, 600)};
    const struct {
        InventoryRelatedSeat seat;
        bool former, title, exact, nearby, size;
    } cases[] = {
        {{"s1", 5, false, true, Rect(100.4, 99.6, 800.2, 599.8), {77, 3}, "inbox"},
         true,
         true,
         true,
         true,
         true},
        {{"s2", 6, true, false, Rect(124, 76, 802, 602), {}, "Outbox"}, false, false, false, true, true},
        {{"s3", 8, false, false, Rect(125, 100, 900, 600), {}, ""}, false, false, false, false, false},
        {{"s4", 9, false, false, std::nullopt, {}, "inbox"}, false, true, false, false, false},
    };
    for (const auto& c : cases) {
        const auto relation = InventorySeatRelation::compare(c.seat, candidate);
        EXPECT_EQ(relation.formerContainsCandidate, c.former) << c.seat.seatToken;
        EXPECT_EQ(relation.normalizedTitleMatches, c.title) << c.seat.seatToken;
        EXPECT_EQ(relation.exactFrameMatches, c.exact) << c.seat.seatToken;
        EXPECT_EQ(relation.nearbyFrameMatches, c.nearby) << c.seat.seatToken;
        EXPECT_EQ(relation.sizeMatches, c.size) << c.seat.seatToken;
    }
    EXPECT_EQ(
        platform::exactjson::write(nlohmann::json(InventorySeatRelation::compare(cases[0].seat, candidate))),
        R"({"activeCgID":5,"bounds":{"height":599.8,"width":800.2,"x":100.4,"y":99.6},"everSeenVisible":true,)"
        R"("exactFrameMatches":true,"formerCgIDs":[3,77],"formerContainsCandidate":true,"isMinimized":false,)"
        R"("nearbyFrameMatches":true,"normalizedTitleMatches":true,"seatToken":"s1","sizeMatches":true})");
}

TEST(InventoryEvents, SeatCreationReasonsAreTestedInOrder) {
    EXPECT_EQ(seatCreationReason(false, true, true, true), InventorySeatCreationReason::firstSeat);
    EXPECT_EQ(seatCreationReason(true, true, true, true), InventorySeatCreationReason::tearOut);
    EXPECT_EQ(seatCreationReason(true, false, true, true), InventorySeatCreationReason::minimizedFoldMiss);
    EXPECT_EQ(seatCreationReason(true, false, false, true), InventorySeatCreationReason::visibleUnclaimed);
    EXPECT_EQ(seatCreationReason(true, false, false, false),
              InventorySeatCreationReason::offscreenNonMinimized);
}

TEST(InventoryEvents, AReleaseSnapshotGivesOnePayloadPerSeatInOrder) {
    InventorySeatReleaseSnapshot snapshot{812, "com.example.mail", true, {}};
    EXPECT_TRUE(snapshot.payloads(InventorySeatReleasedReason::processGone, std::nullopt).empty());

    snapshot.seats = {{"a", 1, false, true, true, Rect(0, 0, -10, 5)},
                      {"b", 2, true, false, false, std::nullopt}};
    const auto payloads = snapshot.payloads(InventorySeatReleasedReason::leftCGList, context());
    ASSERT_EQ(payloads.size(), 2u);
    EXPECT_EQ(payloads[0].seatToken, "a");
    EXPECT_EQ(payloads[0].bounds, (InventoryLogRect{0, 0, 10, 5}));
    EXPECT_TRUE(payloads[0].appHidden);
    EXPECT_EQ(payloads[1].seatToken, "b");
    EXPECT_EQ(payloads[1].context, context());
    EXPECT_FALSE(nlohmann::json(payloads[1]).contains("bounds"));
}

TEST(InventoryEvents, AnAbsenceEpisodeKeepsItsIdentifierOnceBegun) {
    std::optional<Date> since;
    std::optional<std::string> episode;
    ensureAbsenceEpisode(since, episode, Date{100});
    ASSERT_TRUE(since && episode);
    const std::string first = *episode;
    EXPECT_EQ(first.size(), 36u);
    ensureAbsenceEpisode(since, episode, Date{200});
    EXPECT_EQ(*since, Date{100});
    EXPECT_EQ(*episode, first);

    episode.reset();
    ensureAbsenceEpisode(since, episode, Date{300});
    EXPECT_EQ(*since, Date{100});
    EXPECT_TRUE(episode && *episode != first);
}

TEST(InventoryEvents, ReconcileRoundsCountPerProcessAndMeasureTheGap) {
    InventoryReconcileRounds rounds;
    const InventoryAXReadOutcome read{InventoryAXReadOutcomeKind::unread, 0, -25204};
    const auto a1 = rounds.next(10, InventoryReconcileSource::seed, false, read, Date{1000});
    const auto b1 = rounds.next(20, InventoryReconcileSource::seed, false, read, Date{1000.2});
    const auto a2 = rounds.next(10, InventoryReconcileSource::periodicReconcile, true, read, Date{1005.0625});
    const auto a3 = rounds.next(10, InventoryReconcileSource::periodicReconcile, true, read, Date{1004});
    EXPECT_EQ((std::vector<std::uint64_t>{a1.roundID, b1.roundID, a2.roundID, a3.roundID}),
              (std::vector<std::uint64_t>{1, 2, 3, 4}));
    EXPECT_EQ(a1.appReconcileOrdinal, 1u);
    EXPECT_FALSE(a1.gapMs);
    EXPECT_EQ(b1.appReconcileOrdinal, 1u);
    EXPECT_EQ(a2.appReconcileOrdinal, 2u);
    EXPECT_EQ(a2.gapMs, 5063) << "halves round away from zero";
    EXPECT_EQ(a3.gapMs, 0) << "a clock set back gives 0";
}

TEST(InventoryPhantomHeldDeduplicator, OneLinePerEpisodeAndReasonSet) {
    using R = PhantomSeatHoldReason;
    InventoryPhantomHeldDeduplicator dedup;
    EXPECT_TRUE(dedup.shouldRecord(1, "s", "e1", {R::cgMissing, R::everSeenVisible}));
    EXPECT_FALSE(dedup.shouldRecord(1, "s", "e1", {R::everSeenVisible, R::cgMissing}));
    EXPECT_TRUE(dedup.shouldRecord(1, "s", "e1", {R::everSeenVisible}));
    EXPECT_TRUE(dedup.shouldRecord(1, "s", "e1", {R::cgMissing, R::everSeenVisible}))
        << "only the last set counts";
    EXPECT_TRUE(dedup.shouldRecord(1, "s", "e2", {R::cgMissing, R::everSeenVisible})) << "a new episode";
    EXPECT_TRUE(dedup.shouldRecord(2, "s", "e1", {R::cgMissing}));

    dedup.forget(1, "s", "e1");
    EXPECT_TRUE(dedup.shouldRecord(1, "s", "e1", {R::cgMissing, R::everSeenVisible}));
    dedup.forgetProcess(1);
    EXPECT_TRUE(dedup.shouldRecord(1, "s", "e2", {R::cgMissing, R::everSeenVisible}));
    EXPECT_FALSE(dedup.shouldRecord(2, "s", "e1", {R::cgMissing})) << "other processes keep their entries";
}

TEST(InventoryOrderProjectionSample, RecordsTheFirstSampleAndEachChange) {
    const InventoryOrderProjectionSample first{
        {"cgw-1", "cgw-2"}, {}, {"com.example.chat"}, {}, {{"cgw-1", "a"}}};
    const auto initial = InventoryOrderProjectionSample::change(std::nullopt, first);
    ASSERT_TRUE(initial);
    EXPECT_TRUE(initial->previousLiveIDs.empty());
    EXPECT_EQ(initial->currentLiveIDs, first.currentLiveIDs);
    EXPECT_EQ(
        platform::exactjson::write(nlohmann::json(*initial)),
        R"({"absorbedMessagingMainIDs":[],"appKeyByChipID":{"cgw-1":"a"},"currentLiveIDs":["cgw-1","cgw-2"],)"
        R"("drawerBundleIDs":[],"previousLiveIDs":[],"visibleMessagingBundleIDs":["com.example.chat"]})");

    EXPECT_FALSE(InventoryOrderProjectionSample::change(first, first));
    auto reordered = first;
    std::swap(reordered.currentLiveIDs[0], reordered.currentLiveIDs[1]);
    auto remapped = first;
    remapped.appKeyByChipID["cgw-1"] = "b";
    for (const auto& next : {reordered, remapped}) {
        const auto changed = InventoryOrderProjectionSample::change(first, next);
        ASSERT_TRUE(changed);
        EXPECT_EQ(changed->previousLiveIDs, first.currentLiveIDs);
    }
}

} // namespace
