#include "DragControllerFixture.h"

#include "diagnostics/DiagnosticsSwitches.h"
#include "diagnostics/HoverTrace.h"

#include <fstream>

#include <gtest/gtest.h>

namespace wrenfold::testing {
namespace {

using Owner = DragController::LandingAnchorOwner;

TEST_F(DragControllerTest, IdleControllerShowsNothing) {
    EXPECT_FALSE(drag.inFlightPayload());
    EXPECT_FALSE(drag.slotHiddenPayload());
    EXPECT_EQ(drag.hoverGate(), DragController::HoverGate{});
}

// Without a prepared image the slot stays until the fresh carrier is drawn; then it lifts to the pointer.
TEST_F(DragControllerTest, UnpreparedDragArmsThenLifts) {
    drag.beginDrag(stripChip(), "strip-a", image, {100, 20}, {}, {80, 0, 40, 40});
    EXPECT_TRUE(drag.hasUnarmedDrag());
    EXPECT_FALSE(drag.slotHiddenPayload());
    platform.scheduler.advance(0.034);
    EXPECT_TRUE(drag.carrierArmed());
    EXPECT_EQ(drag.slotHiddenPayload(), stripChip());
    EXPECT_FALSE(drag.carrierLifted());
    platform.scheduler.advance(0.034);
    EXPECT_TRUE(drag.carrierLifted());
    EXPECT_TRUE(drag.hoverGate().suppressed);
}

TEST_F(DragControllerTest, PreparedCandidateIsReusedAndArmsAtOnce) {
    int renders = 0;
    const auto counted = [&] {
        ++renders;
        return image();
    };
    drag.prepareCandidate("w1", counted, {80, 0, 40, 40});
    run(1.0);
    drag.prepareCandidate("w1", counted, {80, 0, 40, 40});
    EXPECT_EQ(renders, 1);
    EXPECT_NEAR(carriers.shown->opacity, DragController::kCandidateOpacity, 1e-9);
    run(1.5);
    drag.prepareCandidate("w1", counted, {80, 0, 40, 40});
    EXPECT_EQ(renders, 2);

    drag.beginDrag(stripChip(), "strip-a", counted, {100, 20}, {}, {});
    EXPECT_EQ(renders, 2);
    EXPECT_TRUE(drag.carrierArmed());
    EXPECT_FALSE(drag.hasCandidate());
}

TEST_F(DragControllerTest, DiscardingTheCandidateRetiresTheCarrier) {
    drag.prepareCandidate("w1", image, {80, 0, 40, 40});
    drag.discardCandidate("other");
    EXPECT_TRUE(drag.hasCandidate());
    drag.discardCandidate("w1");
    EXPECT_FALSE(drag.hasCandidate());
    EXPECT_FALSE(carriers.shown);
}

TEST_F(DragControllerTest, ReleasedChipFliesToItsSlotAndKeepsItHiddenUntilItLands) {
    begin(stripChip(), {100, 20});
    drag.handlePointerMove({600, 300});
    drag.setLandingAnchor(Owner::strip, platform::Rect(80, 0, 40, 40));
    drag.endDrag();
    drag.endDrag(); // a second report of the same mouse-up does nothing

    ASSERT_TRUE(drag.landing());
    EXPECT_FALSE(drag.draggingPayload());
    EXPECT_EQ(drag.slotHiddenPayload(), stripChip());
    const auto& flight = drag.landing()->flight;
    EXPECT_EQ(flight.to, (platform::Point{100, 780}));
    EXPECT_NEAR(flight.duration, 0.5, 1e-9); // more than 300 pt

    run(0.3);
    ASSERT_TRUE(carriers.shown);
    EXPECT_LT(carriers.shown->center.y, 780);
    EXPECT_GT(carriers.shown->center.y, 500);
    run(0.4);
    EXPECT_FALSE(drag.landing());
    EXPECT_FALSE(drag.slotHiddenPayload());
    EXPECT_FALSE(carriers.shown);
    EXPECT_EQ(drag.hoverHoldPayload(), stripChip()); // the landed chip keeps its hover look
    EXPECT_FALSE(drag.lastKnownSlotAnchor());
}

TEST_F(DragControllerTest, ReleaseWithinAPointOfTheSlotEndsAtOnce) {
    begin(stripChip(), {100, 20});
    drag.setLandingAnchor(Owner::strip, platform::Rect(80, 0, 40, 40));
    drag.endDrag();
    EXPECT_FALSE(drag.landing());
    run(0.1);
    EXPECT_FALSE(carriers.shown);
}

TEST_F(DragControllerTest, AStripChipWithoutSlotSettlesInPlace) {
    begin(stripChip(), {100, 20});
    drag.handlePointerMove({300, 300});
    drag.endDrag();
    ASSERT_TRUE(drag.landing());
    EXPECT_EQ(drag.landing()->flight.from, drag.landing()->flight.to);
    EXPECT_NEAR(drag.landing()->flight.duration, 0.32, 1e-9);
}

TEST_F(DragControllerTest, LandingFollowsTheSlotWhenItMovesDuringTheFlight) {
    begin(stripChip(), {100, 20});
    drag.handlePointerMove({600, 300});
    drag.setLandingAnchor(Owner::strip, platform::Rect(80, 0, 40, 40));
    drag.endDrag();
    run(0.1);
    drag.setLandingAnchor(Owner::strip, platform::Rect(180, 0, 40, 40));
    EXPECT_EQ(drag.landing()->flight.to, (platform::Point{200, 780}));
    run(0.3);
    ASSERT_TRUE(drag.landing()); // still bounded, not finished early
    run(2.0);
    EXPECT_FALSE(drag.landing());
}

// With the hover trace on, a landing that bends toward a moved slot and a flying image taken back leave
// their lines.
TEST_F(DragControllerTest, RetargetsAndTakeBacksAreTraced) {
    platform.environment.set("VUZE_HOVER_TRACE", "1");
    HoverTrace trace(DiagnosticsSwitches::fromEnvironment(platform.environment), platform.paths,
                     platform.clock, platform.queues, platform.log);
    auto traced = services();
    traced.hoverTrace = &trace;
    DragController tracedDrag{traced, {drawer, messaging, membership}, providers()};
    tracedDrag.beginDrag(stripChip(), "strip-a", image, {100, 20}, {}, platform::Rect(80, 0, 40, 40));
    run(0.1);
    tracedDrag.handlePointerMove({600, 300});
    tracedDrag.setLandingAnchor(Owner::strip, platform::Rect(80, 0, 40, 40));
    tracedDrag.endDrag();
    run(0.1);
    tracedDrag.setLandingAnchor(Owner::strip, platform::Rect(180, 0, 40, 40));
    run(0.1);
    tracedDrag.beginDrag(stripChip(), "strip-a", image, {400, 150}, {}, {});
    tracedDrag.endDrag();
    run(2.0);
    platform.settle();

    std::ifstream file(platform.paths.logs() / "com.ostrel.wrenfold.v2" / "hover-trace.jsonl");
    std::vector<std::string> kinds;
    for (std::string line; std::getline(file, line);) {
        for (const auto* kind : {R"("kind":"landingRetarget")", R"("kind":"handoff","what":"regrab")"})
            if (line.find(kind) != std::string::npos)
                kinds.emplace_back(kind);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{R"("kind":"landingRetarget")",
                                               R"("kind":"handoff","what":"regrab")"}));
}

// A drag that ends without a landing empties its carrier on the next turn, not while the drag ends.
TEST_F(DragControllerTest, ACarrierWithoutALandingIsRetiredOnTheNextTurn) {
    auto withoutLandings = services();
    withoutLandings.landingEnabled = false;
    DragController unlanded{withoutLandings, {drawer, messaging, membership}, providers()};
    unlanded.beginDrag(stripChip(), "strip-a", image, {100, 20}, {}, platform::Rect(80, 0, 40, 40));
    run(0.1);
    unlanded.endDrag();
    EXPECT_FALSE(unlanded.landing());
    EXPECT_EQ(carriers.retires, 0);
    platform.scheduler.advance(0);
    EXPECT_EQ(carriers.retires, 1);
}

// A landing never outlives its bound, whatever the views report.
TEST_F(DragControllerTest, LandingEndsWithinItsDeadline) {
    begin(stripChip(), {100, 20});
    drag.handlePointerMove({600, 300});
    drag.setLandingAnchor(Owner::strip, platform::Rect(80, 0, 40, 40));
    drag.endDrag();
    for (int i = 0; i < 40; ++i) {
        drag.setLandingAnchor(Owner::strip, platform::Rect(80 + (i % 2) * 200, 0, 40, 40));
        run(0.05);
    }
    run(0.1);
    EXPECT_FALSE(drag.landing());
}

TEST_F(DragControllerTest, PressingTheFlyingImageTakesItBackAndAShortReleaseIsAClick) {
    begin(stripChip(), {100, 20});
    drag.handlePointerMove({600, 300});
    drag.setLandingAnchor(Owner::strip, platform::Rect(80, 0, 40, 40));
    drag.endDrag();
    run(0.1);
    std::vector<DragPayload> clicks;
    QObject::connect(&drag, &DragController::carrierClicked,
                     [&](const DragPayload& p) { clicks.push_back(p); });

    drag.beginDrag(stripChip(), "strip-a", image, {400, 150}, {}, {});
    EXPECT_EQ(drag.draggingPayload(), stripChip());
    EXPECT_FALSE(drag.landing());
    drag.handlePointerMove({407, 150});
    drag.endDrag();
    EXPECT_EQ(clicks.size(), 1U);
    EXPECT_TRUE(drawer.bundleIDs().empty());
}

// The carrier takes the mouse only where the flying image is, following it; a press there takes the image
// back.
TEST_F(DragControllerTest, APressOnTheFlyingImageThroughTheCarrierTakesItBack) {
    begin(stripChip(), {100, 20});
    drag.handlePointerMove({600, 300});
    EXPECT_FALSE(carriers.inputArea); // carried: nowhere
    drag.setLandingAnchor(Owner::strip, platform::Rect(80, 0, 40, 40));
    drag.endDrag();
    run(0.2);
    const auto earlier = carriers.inputArea;
    ASSERT_TRUE(earlier);
    run(0.15); // the image slows down near its slot
    const auto hit = drag.flyingCarrierHitRect();
    ASSERT_TRUE(hit);
    // The image's rectangle on screen as it is now, not the whole screen nor where it was.
    ASSERT_TRUE(carriers.inputArea);
    EXPECT_TRUE(carriers.inputArea->contains({hit->midX(), hit->midY()}));
    EXPECT_LT(carriers.inputArea->width(), 2 * hit->width());
    EXPECT_NE(carriers.inputArea, earlier);

    carriers.mouse(platform::PointerEventKind::leftDown, {hit->midX(), hit->midY()});
    ASSERT_TRUE(drag.draggingPayload());
    EXPECT_FALSE(drag.landing());
    EXPECT_FALSE(carriers.inputArea);
    run(DragController::kCatchUpDuration + DragController::kFrameInterval); // it eases into its pressed size
    EXPECT_EQ(carriers.shown->scale, DragController::kPressedScale);
    carriers.mouse(platform::PointerEventKind::dragged, {700, 400});
    carriers.mouse(platform::PointerEventKind::leftUp, {700, 400});
    ASSERT_TRUE(drag.landing()); // an ordinary drop: it flies back to its slot again
    run(1.0);
    EXPECT_FALSE(drag.landing());
}

TEST_F(DragControllerTest, ChipReleasedOnTheCapsuleIsStashedInTheDrawer) {
    std::vector<std::string> stashed;
    std::vector<std::string> willAdd;
    QObject::connect(&drag, &DragController::capsuleStashed,
                     [&](const std::string& b) { stashed.push_back(b); });
    drag.setCallbacks(callbacks(
        [&](auto& c) { c.onCapsuleStashWillAdd = [&](const std::string& b) { willAdd.push_back(b); }; }));
    begin(stripChip(), {100, 20});
    drag.handlePointerMove({430, 20});
    EXPECT_TRUE(drag.isOverDropZone());
    // The image shrinks over 0.12 s, eased out, rather than jumping.
    EXPECT_EQ(carriers.shown->scale, 1);
    run(0.06);
    EXPECT_GT(carriers.shown->scale, DragController::kDropZoneScale);
    EXPECT_LT(carriers.shown->scale,
              1 - (1 - DragController::kDropZoneScale) / 2); // past half way: eased out
    run(0.06 + DragController::kFrameInterval);
    EXPECT_EQ(carriers.shown->scale, DragController::kDropZoneScale);
    drag.endDrag();

    EXPECT_EQ(drawer.bundleIDs(), std::vector<std::string>{"com.example.mail"});
    EXPECT_EQ(stashed, std::vector<std::string>{"com.example.mail"});
    EXPECT_EQ(willAdd, stashed);
    EXPECT_TRUE(kept.contains("com.example.mail"));
    ASSERT_TRUE(drag.landing());
    EXPECT_EQ(drag.landing()->kind, DragController::Landing::Kind::stash);
    run(0.5);
    EXPECT_FALSE(carriers.shown);
}

TEST_F(DragControllerTest, StashWithoutCapsuleLeavesNoCarrier) {
    stashTarget.reset();
    begin(stripChip(), {100, 20});
    drag.handlePointerMove({430, 20});
    drag.endDrag();
    EXPECT_FALSE(drag.landing());
    run(0.1);
    EXPECT_FALSE(carriers.shown);
}

TEST_F(DragControllerTest, ChipReleasedOnAnotherDisplaysStripMovesThere) {
    std::vector<std::pair<std::string, std::optional<std::string>>> moves;
    drag.setCallbacks(callbacks([&](auto& c) {
        c.onCrossStripDrop = [&](const DragPayload& p, const std::optional<std::string>& uuid) {
            EXPECT_TRUE(drag.landing()); // the landing has started already
            moves.emplace_back(p.id, uuid);
        };
    }));
    begin(stripChip(), {100, 20});
    drag.handlePointerMove({1300, 20});
    drag.claimStripSurface("strip-b", "display-2");
    drag.setLandingAnchor(Owner::strip, platform::Rect(1480, 0, 40, 40));
    drag.endDrag();
    ASSERT_EQ(moves.size(), 1U);
    EXPECT_EQ(moves.front(), (std::pair<std::string, std::optional<std::string>>{"w1", "display-2"}));
    EXPECT_EQ(carriers.active, carriers.screens[1]);
}

// Where a released pinned-folder chip went, from the strip rectangle and its folder zone's left edge.
TEST_F(DragControllerTest, ReleasedFolderChipsReportTheirZone) {
    const platform::Rect strip(100, 0, 600, 60);
    const std::pair<platform::Point, FolderChipDropZone> cases[] = {
        {{450, 30}, FolderChipDropZone::folderZone},   {{300, 30}, FolderChipDropZone::liveZone},
        {{450, 90}, FolderChipDropZone::outsideStrip}, {{450, -5}, FolderChipDropZone::outsideStrip},
        {{50, 30}, FolderChipDropZone::outsideStrip},
    };
    for (const auto& [at, zone] : cases) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        std::optional<FolderChipDropZone> reported;
        drag.setCallbacks(callbacks([&](auto& c) {
            c.onFolderDragEnded = [&](const std::string& path, FolderChipDropZone z) {
                EXPECT_EQ(path, "/Users/me/Projects");
                reported = z;
            };
        }));
        const DragPayload folder{DragSource::folder, "/Users/me/Projects",       "",
                                 std::nullopt,       DragVisualKind::folderChip, true};
        begin(folder, {600, 30});
        drag.setFolderDropGeometry(FolderChipDropGeometry{strip, 320});
        drag.handlePointerMove(at);
        drag.setLandingAnchor(Owner::strip, platform::Rect(580, 10, 40, 40));
        drag.endDrag();
        EXPECT_EQ(reported, zone);
        // Only a folder chip left in the folder zone flies back to its slot; the others are unpinned.
        EXPECT_EQ(drag.landing().has_value(), zone == FolderChipDropZone::folderZone);
        run(1.0);
    }
}

TEST_F(DragControllerTest, ClaimsAndAnchors) {
    begin(stripChip(), {100, 20});
    const int start = drag.stripClaimGeneration();
    drag.claimStripSurface("strip-a", std::nullopt);
    EXPECT_EQ(drag.stripClaimGeneration(), start); // the drag began on this strip

    drag.setLandingAnchor(Owner::strip, platform::Rect(80, 0, 40, 40));
    drag.setLandingAnchor(Owner::drawer, std::nullopt);
    EXPECT_TRUE(drag.landingAnchor()); // the drawer cannot clear the strip's anchor
    drag.setLandingAnchor(Owner::strip, std::nullopt);
    EXPECT_FALSE(drag.landingAnchor());
    EXPECT_TRUE(drag.lastKnownSlotAnchor());

    drag.setLandingAnchor(Owner::drawer, platform::Rect(500, 400, 40, 40));
    drag.claimStripSurface("strip-b", "display-2");
    drag.claimStripSurface("strip-b", "display-2");
    EXPECT_EQ(drag.stripClaimGeneration(), start + 1);
    EXPECT_FALSE(drag.lastKnownSlotAnchor());
    EXPECT_TRUE(drag.landingAnchor()); // a drawer anchor stays

    drag.collapseStripSlot("strip-a"); // not the claiming strip
    EXPECT_FALSE(drag.stripSlotCollapsed());
    drag.collapseStripSlot("strip-b");
    EXPECT_TRUE(drag.stripSlotCollapsed());
}

TEST_F(DragControllerTest, StripChipIntoTheDrawerAndBack) {
    auto payload = stripChip();
    payload.item = StripItem{};
    payload.item->id = "w1";
    begin(payload, {100, 20});
    drag.convertStripDragToDrawer();
    EXPECT_EQ(drawer.bundleIDs(), std::vector<std::string>{"com.example.mail"});
    EXPECT_EQ(drag.draggingPayload()->source, DragSource::drawer);
    EXPECT_EQ(drag.originSource(), DragSource::strip);
    EXPECT_EQ(drag.drawerCountAdjustment().removed, "com.example.mail");
    EXPECT_TRUE(drag.stripSlotCollapsed());

    drag.revertStripToDrawer();
    EXPECT_TRUE(drawer.bundleIDs().empty());
    EXPECT_EQ(drag.draggingPayload(), payload);
}

// Reverting removes only what the conversion added: an application kept in the drawer stays there.
TEST_F(DragControllerTest, RevertingNeverDeletesAnEarlierDrawerMember) {
    drawer.add("com.example.mail");
    begin(stripChip(), {100, 20});
    drag.convertStripDragToDrawer();
    drag.revertConversion();
    EXPECT_EQ(drawer.bundleIDs(), std::vector<std::string>{"com.example.mail"});
    EXPECT_FALSE(drag.draggingPayload());
}

TEST_F(DragControllerTest, ConversionsRefuseWhatTheyDoNotApplyTo) {
    auto fixed = stripChip();
    fixed.canExternalDrop = false;
    begin(fixed, {100, 20});
    drag.convertStripDragToDrawer();
    EXPECT_FALSE(drag.conversion());
    drag.endDrag();
    run(1);

    drawer.add("com.example.notes");
    begin(drawerIcon(), {500, 400}, std::nullopt);
    drag.convertDrawerDragToMessaging();
    drag.convertDrawerDragToStrip(); // one conversion at a time
    EXPECT_TRUE(std::holds_alternative<DragController::DrawerToMessaging>(*drag.conversion()));
    drag.revertStripToDrawer();
    EXPECT_TRUE(drag.conversion());
    drag.revertDrawerToMessaging();
    EXPECT_EQ(drawer.bundleIDs(), std::vector<std::string>{"com.example.notes"});
    EXPECT_EQ(drag.draggingPayload(), drawerIcon());
}

TEST_F(DragControllerTest, DrawerIconCommittedToTheStrip) {
    drawer.add("com.example.notes");
    std::vector<std::string> calls;
    drag.setCallbacks(callbacks([&](auto& c) {
        c.onDrawerToStripCommitted = [&](const std::string& b) { calls.push_back("commit " + b); };
        c.onDrawerToStripCancelled = [&] { calls.push_back("cancel"); };
        c.onDrawerToStripCompleted = [&](const std::string& b) { calls.push_back("done " + b); };
    }));
    begin(drawerIcon(), {500, 400}, std::nullopt);
    drag.convertDrawerDragToStrip();
    EXPECT_TRUE(drawer.bundleIDs().empty());
    EXPECT_EQ(drag.draggingPayload(), drawerIcon());
    EXPECT_EQ(drag.originSource(), DragSource::drawer);
    drag.endDrag();
    EXPECT_EQ(calls, (std::vector<std::string>{"commit com.example.notes", "done com.example.notes"}));
    EXPECT_TRUE(drawer.bundleIDs().empty());
}

TEST_F(DragControllerTest, CancelledDrawerToStripReturnsTheIconAfterTellingTheStrip) {
    drawer.add("com.example.notes");
    std::vector<std::string> calls;
    drag.setCallbacks(callbacks([&](auto& c) {
        c.onDrawerToStripCancelled = [&] {
            calls.push_back("cancel, drawer has " + std::to_string(drawer.bundleIDs().size()));
        };
    }));
    begin(drawerIcon(), {500, 400}, std::nullopt);
    drag.convertDrawerDragToStrip();
    drag.revertConversion();
    EXPECT_EQ(calls, std::vector<std::string>{"cancel, drawer has 0"});
    EXPECT_EQ(drawer.bundleIDs(), std::vector<std::string>{"com.example.notes"});
    EXPECT_FALSE(drag.landing());
}

// Every end of a drag takes its carrier and timers with it.
TEST_F(DragControllerTest, NothingOutlivesTheEndOfADrag) {
    begin(stripChip(), {100, 20});
    drag.handlePointerMove({600, 300});
    drag.revertConversion();
    run(0.2);
    EXPECT_FALSE(carriers.shown);
    EXPECT_FALSE(drag.carrierArmed());

    begin(stripChip(), {100, 20});
    drag.handlePointerMove({600, 300});
    drag.setLandingAnchor(Owner::strip, platform::Rect(80, 0, 40, 40));
    drag.endDrag();
    drag.stop();
    EXPECT_FALSE(drag.landing());
    EXPECT_TRUE(carriers.closed);
    run(1);
    EXPECT_FALSE(carriers.shown);
}

// A release that no monitor heard still ends the drag within one poll, once the session says no button is
// down; while it cannot say, the drag waits for the monitors.
TEST_F(DragControllerTest, TheReleasePollEndsADragWhoseReleaseNoMonitorHeard) {
    begin(stripChip(), {100, 20});
    drag.handlePointerMove({600, 300});
    run(0.5);
    EXPECT_TRUE(drag.draggingPayload());
    pointer.setButtonDown(true);
    run(0.5);
    EXPECT_TRUE(drag.draggingPayload());
    pointer.setButtonDown(false);
    run(0.08);
    EXPECT_FALSE(drag.draggingPayload());
}

TEST_F(DragControllerTest, HoverHoldEndsWhenThePointerMovesOrAfterThreeSeconds) {
    begin(stripChip(), {100, 20});
    drag.endDrag();
    run(0.5); // the image settles in place first
    EXPECT_TRUE(drag.hoverHoldPayload());
    run(2.4);
    EXPECT_TRUE(drag.hoverHoldPayload());
    run(0.2);
    EXPECT_FALSE(drag.hoverHoldPayload());
}

TEST_F(DragControllerTest, ExternalDropLandsInTheNewCell) {
    drag.setLandingAnchor(Owner::drawer, platform::Rect(600, 300, 40, 40));
    const DragPayload dropped = drawerIcon("com.example.maps");
    drag.landExternalDrop(dropped, DragController::Landing::Kind::returnToSlot, image, {100, 100, 40, 40});
    // The anchor of the dropped application's cell is reported again while the flight is aimed.
    EXPECT_FALSE(drag.landing() && drag.landing()->flight.from != drag.landing()->flight.to);

    auto flushing = providers();
    DragController* aimedPointer = nullptr;
    flushing.flushViews = [&] {
        aimedPointer->setLandingAnchor(Owner::drawer, platform::Rect(600, 300, 40, 40));
    };
    DragController aimed{services(), {drawer, messaging, membership}, flushing};
    aimedPointer = &aimed;
    aimed.landExternalDrop(dropped, DragController::Landing::Kind::returnToSlot, image, {100, 100, 40, 40});
    ASSERT_TRUE(aimed.landing());
    EXPECT_EQ(aimed.landing()->flight.to, (platform::Point{620, 480}));
    EXPECT_EQ(aimed.slotHiddenPayload(), dropped);
    run(1);
    EXPECT_FALSE(aimed.landing());
}

} // namespace
} // namespace wrenfold::testing
