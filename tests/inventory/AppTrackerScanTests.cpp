#include "AppTrackerFixture.h"

#include "inventory/ScanProbeGateDecision.h"

namespace wrenfold::testing {
namespace {

using AXCall = platform::SimDesktop::AXCall;

struct AppTrackerScanTest : AppTrackerTest {
    void advance(platform::TimeInterval seconds) {
        platform.scheduler.advance(seconds);
        platform.settle();
    }
    // A window the eligibility policy turns down.
    platform::WindowNumber openPanel(platform::Pid owner) {
        platform::SimDesktop::WindowSpec desc;
        desc.owner = owner;
        desc.title = "Palette";
        desc.subrole = "AXFloatingWindow";
        desc.frame = platform::Rect(10, 10, 200, 200);
        return desktop.openWindow(desc);
    }
};

TEST_F(AppTrackerScanTest, AStartUpScanAdmitsAnApplicationThatGainedAWindowAfterTheSeed) {
    const auto notes = launch("com.example.notes");
    auto& subject = started();
    EXPECT_EQ(subject.lastAdmissionVerdictByPID().at(notes).verdict, "skipNoEligible");

    // Opened without the application's notifications reaching anyone: only a scan finds it.
    desktop.dropNotifications({.pid = notes});
    const auto window = open(notes, "Late");
    advance(0.5);
    EXPECT_EQ(subject.lastAdmissionVerdictByPID().at(notes).source, "scan");
    EXPECT_EQ(subject.lastAdmissionVerdictByPID().at(notes).verdict, "admit");
    EXPECT_NE(record(window), nullptr);
    EXPECT_EQ(platform.log.count("scan: admitted pid=" + std::to_string(notes) + " (notes)"), 1u);
    EXPECT_EQ(events("admissionProbe").back()["payload"]["source"], "scan");
}

TEST_F(AppTrackerScanTest,
       TheGatedScanSkipsAnUnchangedApplicationWithoutEligibleWindowsUntilItsWindowsChange) {
    const auto tools = launch("com.example.tools");
    openPanel(tools);
    auto& subject = started();
    advance(4.0);                                  // the start-up scans
    advance(AppTracker::kReconcileInterval - 4.0); // first periodic pass: a full scan
    ASSERT_TRUE(subject.scanMemos().contains(tools));
    desktop.clearMessages();

    advance(AppTracker::kReconcileInterval);
    EXPECT_EQ(desktop.messageCount(tools, AXCall::copyAttributeValue, platform::ax::kWindows), 0u);

    desktop.dropNotifications({.pid = tools});
    const auto window = open(tools, "Document");
    advance(AppTracker::kReconcileInterval);
    EXPECT_NE(record(window), nullptr);
    EXPECT_FALSE(subject.scanMemos().contains(tools));
}

TEST_F(AppTrackerScanTest, AScanWhileAProbeIsInFlightDoesNothing) {
    const auto notes = launch("com.example.notes");
    auto& subject = started();
    desktop.clearMessages();
    subject.scanCandidates(std::nullopt);
    ASSERT_TRUE(subject.isScanningCandidates());
    subject.scanCandidates(AppTrackerCGWindowSnapshot{});
    platform.settle();
    EXPECT_FALSE(subject.isScanningCandidates());
    // The second scan would have been a full one and probed the application again.
    EXPECT_EQ(desktop.messageCount(notes, AXCall::copyAttributeValue, platform::ax::kWindows), 1u);
}

TEST(ScanProbeGateDecisionTest, ProbesOnlyWhatMayHaveChanged) {
    using Identity = ScanAdmissionDecision::ProcessIdentity;
    const auto same = Identity::of(7, platform::ProcessStartTime{1, 2}, "com.example.a");
    const ScanProbeGateDecision::Memo memo{same, {10, 11}, true};
    const auto base = [&] {
        ScanProbeGateDecision::Input input;
        input.windowNumbers = {10, 11};
        input.memo = memo;
        input.currentIdentity = same;
        return input;
    };
    using Input = ScanProbeGateDecision::Input;
    const std::vector<std::pair<std::function<void(Input&)>, bool>> cases{
        {[](Input&) {}, false},
        {[](Input& i) { i.windowNumbers.clear(); }, false},
        {[](Input& i) {
             i.windowNumbers.clear();
             i.workspaceDirty = true;
         },
         true},
        {[](Input& i) {
             i.windowNumbers.clear();
             i.captureFailed = true;
         },
         true},
        {[](Input& i) { i.slowFullScanDue = true; }, true},
        {[](Input& i) { i.memo.reset(); }, true},
        {[](Input& i) { i.windowNumbers.insert(12); }, true},
        {[&](Input& i) {
             i.currentIdentity = Identity::of(7, platform::ProcessStartTime{1, 3}, "com.example.a");
         },
         true},
        {[&](Input& i) { i.currentIdentity = Identity::of(7, std::nullopt, "com.example.a"); }, true},
        {[](Input& i) { i.memo->verdictWasNoEligible = false; }, true},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        auto input = base();
        cases[n].first(input);
        EXPECT_EQ(ScanProbeGateDecision::shouldProbe(input), cases[n].second) << "case " << n;
    }
}

} // namespace
} // namespace wrenfold::testing
