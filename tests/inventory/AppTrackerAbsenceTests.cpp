#include "AppTrackerFixture.h"

#include "inventory/AbsenceProbing.h"
#include "inventory/AbsentSeatReleaseDecision.h"

namespace wrenfold::testing {
namespace {

struct AppTrackerAbsenceTest : AppTrackerTest {
    platform::Pid notes = 0;
    platform::WindowNumber kept = 0;
    platform::WindowNumber lost = 0;

    void SetUp() override {
        notes = launch("com.example.notes");
        kept = open(notes, "Kept");
        lost = open(notes, "Lost", platform::Rect(500, 400, 300, 200));
        desktop.activateApplication(notes);
    }
    void advance(platform::TimeInterval seconds) {
        platform.scheduler.advance(seconds);
        platform.settle();
    }
    std::vector<std::string> probeVerdicts() {
        std::vector<std::string> verdicts;
        for (const auto& event : events("absenceProbe"))
            verdicts.push_back(event["payload"]["verdict"]);
        return verdicts;
    }
};

TEST_F(AppTrackerAbsenceTest, AWindowClosedWithoutItsNotificationIsReleasedOnceASecondProbeConfirmsIt) {
    started();
    desktop.closeWindow(lost, {.notify = false, .lingerInWindowList = true});
    advance(
        AppTracker::kFrontmostPollInterval); // a read that no longer sees the window starts its probe state
    advance(AppTracker::kFrontmostPollInterval);
    ASSERT_NE(record(lost), nullptr);
    advance(AbsentSeatReleaseDecision::kConfirmAfter);

    EXPECT_EQ(record(lost), nullptr);
    EXPECT_NE(record(kept), nullptr);
    EXPECT_EQ(probeVerdicts(), (std::vector<std::string>{"markFirst", "release"}));
    const auto confirmation = events("absenceProbe").back()["payload"];
    EXPECT_NEAR(confirmation["firstHiddenAgeMs"].get<double>(), 2000, 600);
    EXPECT_EQ(events("seatReleased").back()["payload"]["reason"], "hiddenWithoutDestroy");
}

TEST_F(AppTrackerAbsenceTest, WithProbingSwitchedOffTheSeatStays) {
    platform.environment.set("VUZE_ABSENT_SEAT_RELEASE", "0");
    started();
    desktop.closeWindow(lost, {.notify = false, .lingerInWindowList = true});
    advance(10);
    EXPECT_NE(record(lost), nullptr);
    EXPECT_TRUE(probeVerdicts().empty());
}

TEST(AbsenceProbingTest, TakesAtMostFourDueSeatsEarliestFirstAndBacksEachOff) {
    WindowSubscriptionLedger subscriptions(std::make_shared<WindowSubscriptionInstanceIDs>());
    AppEntry app;
    // Seat n is due at uptime 10 - n and was probed n times; seat 6 is not due, seat 5 has no subscription.
    for (int n = 1; n <= 6; ++n) {
        const auto number = static_cast<platform::WindowNumber>(n);
        WindowEntry seat;
        seat.windowNumber = number;
        seat.token = "s" + std::to_string(n);
        seat.absentProbe = AbsentSeatProbeState{
            .nextProbeUptime = n == 6 ? 11.0 : 10.0 - n, .probeCount = n, .firstHidden = {}};
        app.windowOrder.push_back(number);
        app.windowsByID.edit().emplace(number, seat);
        if (n != 5) {
            const platform::AXElement element(1, platform::AXElement::Kind::window,
                                              static_cast<std::uint64_t>(n));
            subscriptions.beginAttempt(number, element, WindowSubscriptionAttemptKind::initial, 0);
        }
    }

    const auto requests = AbsenceProbing::takeDue(app, &subscriptions, 10);
    std::vector<platform::WindowNumber> probed;
    for (const auto& request : requests)
        probed.push_back(request.windowNumber);
    // The four earliest are 5..2; 5 has no subscription and drops out of probing without taking a place.
    EXPECT_EQ(probed, (std::vector<platform::WindowNumber>{4, 3, 2}));
    EXPECT_FALSE(app.windowsByID->at(5).absentProbe);
    const std::vector<std::pair<platform::WindowNumber, double>> nextProbes{
        {2, 25}, {3, 70}, {4, 70}, {1, 9}};
    for (const auto& [number, next] : nextProbes)
        EXPECT_EQ(app.windowsByID->at(number).absentProbe->nextProbeUptime, next) << number;
    EXPECT_EQ(requests.front().probeCount, 5);
}

TEST(AbsenceProbingTest, ArmsItsTimerOnlyForAProbeDueWithinTheHorizon) {
    const auto appDueAt = [](std::optional<double> next) {
        AppEntry app;
        WindowEntry seat;
        seat.windowNumber = 1;
        if (next)
            seat.absentProbe =
                AbsentSeatProbeState{.nextProbeUptime = *next, .probeCount = 0, .firstHidden = {}};
        app.windowOrder.push_back(1);
        app.windowsByID.edit().emplace(1, seat);
        return app;
    };
    using Rearm = AbsenceProbing::Rearm;
    const std::vector<std::tuple<std::optional<double>, Rearm, std::optional<double>>> cases{
        {std::nullopt, Rearm::idle, std::nullopt},
        {100.0, Rearm::due, std::nullopt},
        {103.0, Rearm::armed, 3.0},
        {100.0 + AbsenceProbing::kTimerHorizon, Rearm::idle, std::nullopt},
    };
    for (const auto& [next, expected, expectedDelay] : cases) {
        AbsenceProbing probing;
        std::optional<double> delay;
        const auto rearmed = probing.rearm(appDueAt(next), 100, [&](platform::TimeInterval d) {
            delay = d;
            return platform::TimerHandle();
        });
        EXPECT_EQ(rearmed, expected) << next.value_or(-1);
        EXPECT_EQ(delay, expectedDelay) << next.value_or(-1);
    }
}

TEST(AbsentSeatReleaseDecisionTest, ReleasesOnlyADeadElementOnNoOtherSpaceConfirmedTwoToTenSecondsLater) {
    using Verdict = InventoryAbsenceProbeVerdict;
    using Element = InventoryAbsenceProbeElement;
    using Space = InventoryAbsenceSpaceClass;
    const AbsentSeatProbeState::FirstHiddenMark mark{100, 7, 3};
    const auto input = [&](Element element, Space space, double now,
                           std::optional<AbsentSeatProbeState::FirstHiddenMark> m, bool matches = true) {
        return AbsentSeatReleaseDecision::Input{.evidenceMatches = matches,
                                                .element = {element, std::nullopt, std::nullopt},
                                                .spaceClass = space,
                                                .firstHidden = m,
                                                .windowNumber = 7,
                                                .instanceID = 3,
                                                .nowUptime = now};
    };
    const std::vector<std::pair<AbsentSeatReleaseDecision::Input, Verdict>> cases{
        {input(Element::dead, Space::none, 102, mark, false), Verdict::notHiddenEvidenceMismatch},
        {input(Element::alive, Space::none, 102, mark), Verdict::notHiddenElementAlive},
        {input(Element::unknown, Space::none, 102, mark), Verdict::notHiddenElementUnknown},
        {input(Element::dead, Space::unknown, 102, mark), Verdict::notHiddenSpaceUnknown},
        {input(Element::dead, Space::includesNonCurrent, 102, mark), Verdict::notHiddenOnNonCurrentSpace},
        {input(Element::dead, Space::onlyCurrent, 102, std::nullopt), Verdict::markFirst},
        {input(Element::dead, Space::none, 102, AbsentSeatProbeState::FirstHiddenMark{100, 7, 4}),
         Verdict::markFirst},
        {input(Element::dead, Space::none, 101.5, mark), Verdict::holdMark},
        {input(Element::dead, Space::none, 102, mark), Verdict::release},
        {input(Element::dead, Space::onlyCurrent, 110, mark), Verdict::release},
        {input(Element::dead, Space::none, 112, mark), Verdict::markFirst},
    };
    for (std::size_t n = 0; n < cases.size(); ++n)
        EXPECT_EQ(AbsentSeatReleaseDecision::decide(cases[n].first), cases[n].second) << "case " << n;
}

TEST(AbsentSeatProbeEvidenceTest, ClassifiesTheWindowsSpaces) {
    const auto classOf = [](std::optional<std::vector<std::int64_t>> window,
                            std::optional<std::set<std::int64_t>> current) {
        AbsentSeatProbeEvidence evidence;
        evidence.windowSpaceIDs = std::move(window);
        evidence.currentSpaceIDs = std::move(current);
        return evidence.spaceClass();
    };
    EXPECT_EQ(classOf(std::nullopt, std::set<std::int64_t>{1}), InventoryAbsenceSpaceClass::unknown);
    EXPECT_EQ(classOf(std::vector<std::int64_t>{1}, std::nullopt), InventoryAbsenceSpaceClass::unknown);
    EXPECT_EQ(classOf(std::vector<std::int64_t>{}, std::set<std::int64_t>{1}),
              InventoryAbsenceSpaceClass::none);
    EXPECT_EQ(classOf(std::vector<std::int64_t>{1, 2}, std::set<std::int64_t>{1, 2}),
              InventoryAbsenceSpaceClass::onlyCurrent);
    EXPECT_EQ(classOf(std::vector<std::int64_t>{1, 3}, std::set<std::int64_t>{1, 2}),
              InventoryAbsenceSpaceClass::includesNonCurrent);
}

} // namespace
} // namespace wrenfold::testing
