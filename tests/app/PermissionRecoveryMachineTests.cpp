#include "app/PermissionRecoveryMachine.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using E = PermissionEffect;
using K = PermissionEffect::Kind;
using Ev = PermissionEvent;
using EvK = PermissionEvent::Kind;
using PK = PermissionPhase::Kind;
using LossVerdict = PermissionLossDetector::Verdict;
using Effects = std::vector<PermissionEffect>;

E fx(K kind) {
    return E{.kind = kind};
}
Ev ev(EvK kind) {
    return Ev::of(kind);
}

const E regular = E::setActivationPolicy(PermissionActivationPolicy::regular);
const E accessory = E::setActivationPolicy(PermissionActivationPolicy::accessory);
const Effects terminationEffects{fx(K::stopWatchdog), fx(K::cancelRecoveryTask),
                                 fx(K::stopPermissionEpisode)};

PermissionRecoveryMachine launchedTrusted() {
    PermissionRecoveryMachine machine;
    machine.reduce(Ev::launched(AppInstallLocation::applications, true));
    return machine;
}

TEST(PermissionRecoveryMachine, LaunchDecidesBetweenShellRunningAndOnboarding) {
    struct Case {
        AppInstallLocation location;
        bool trusted;
        PermissionPhase phase;
        Effects effects;
    };
    const Effects shell{regular, fx(K::showGuide)};
    const std::vector<Case> cases{
        {AppInstallLocation::appTranslocation, true,
         PermissionPhase::transientShell(AppInstallLocation::appTranslocation), shell},
        {AppInstallLocation::readOnlyVolume, false,
         PermissionPhase::transientShell(AppInstallLocation::readOnlyVolume), shell},
        {AppInstallLocation::other,
         true,
         PermissionPhase::of(PK::running),
         {accessory, fx(K::startApp), fx(K::startWatchdog)}},
        {AppInstallLocation::applications,
         false,
         PermissionPhase::withEpisode(PK::onboarding, 1),
         {regular, fx(K::showGuide), E::startPermissionEpisode(PermissionEpisodePurpose::initialLaunch, 1),
          fx(K::requestSystemPrompt)}},
    };
    for (const auto& c : cases) {
        PermissionRecoveryMachine machine;
        EXPECT_EQ(machine.reduce(Ev::launched(c.location, c.trusted)), c.effects) << rawValue(c.location);
        EXPECT_EQ(machine.phase(), c.phase) << rawValue(c.location);
        // A second launch is ignored whatever it says.
        EXPECT_TRUE(machine.reduce(Ev::launched(AppInstallLocation::applications, true)).empty());
        EXPECT_EQ(machine.phase(), c.phase);
    }
}

TEST(PermissionRecoveryMachine, WatchdogVerdictsFreezeThenSuspendOnConfirmedLoss) {
    auto machine = launchedTrusted();
    EXPECT_TRUE(machine.reduce(Ev::trustVerdict(LossVerdict::stable)).empty());
    EXPECT_EQ(machine.reduce(Ev::trustVerdict(LossVerdict::uncertain)), Effects{fx(K::freezeLift)});
    EXPECT_TRUE(machine.reduce(Ev::trustVerdict(LossVerdict::uncertain)).empty());
    EXPECT_EQ(machine.reduce(Ev::trustVerdict(LossVerdict::stable)), Effects{fx(K::unfreezeLift)});
    EXPECT_EQ(machine.phase(), PermissionPhase::of(PK::running));
    machine.reduce(Ev::trustVerdict(LossVerdict::uncertain));

    // A process that launched trusted starts its first episode on the loss; freezeLift comes again.
    const Effects lost{fx(K::stopWatchdog),
                       fx(K::freezeLift),
                       fx(K::suspendPanelsAndStores),
                       regular,
                       fx(K::showGuide),
                       E::startPermissionEpisode(PermissionEpisodePurpose::runtimeRecovery, 1),
                       fx(K::requestSystemPrompt)};
    EXPECT_EQ(machine.reduce(Ev::trustVerdict(LossVerdict::lost)), lost);
    EXPECT_EQ(machine.phase(), PermissionPhase::withEpisode(PK::suspended, 1));
    for (auto verdict : {LossVerdict::stable, LossVerdict::uncertain, LossVerdict::lost})
        EXPECT_TRUE(machine.reduce(Ev::trustVerdict(verdict)).empty());
}

TEST(PermissionRecoveryMachine, VerdictsOutsideRunningAreIgnored) {
    for (auto location : {AppInstallLocation::appTranslocation, AppInstallLocation::applications}) {
        PermissionRecoveryMachine machine;
        if (location == AppInstallLocation::applications)
            machine.reduce(Ev::launched(location, false)); // onboarding
        else
            machine.reduce(Ev::launched(location, true)); // transient shell
        const auto before = machine.phase();
        for (auto verdict : {LossVerdict::stable, LossVerdict::uncertain, LossVerdict::lost})
            EXPECT_TRUE(machine.reduce(Ev::trustVerdict(verdict)).empty());
        EXPECT_EQ(machine.phase(), before);
    }
    PermissionRecoveryMachine idle;
    EXPECT_TRUE(idle.reduce(Ev::trustVerdict(LossVerdict::lost)).empty());
    EXPECT_EQ(idle.phase(), PermissionPhase::of(PK::idle));
}

TEST(PermissionRecoveryMachine, OnboardingGrantStartsTheAppAndALaterLossIsTheSecondEpisode) {
    PermissionRecoveryMachine machine;
    machine.reduce(Ev::launched(AppInstallLocation::applications, false));
    EXPECT_EQ(machine.reduce(ev(EvK::recheckRequested)), Effects{fx(K::recheckNow)});
    EXPECT_TRUE(machine.reduce(Ev::withEpisode(EvK::grantObserved, 2)).empty());
    EXPECT_EQ(machine.reduce(Ev::withEpisode(EvK::grantObserved, 1)),
              (Effects{fx(K::stopPermissionEpisode), fx(K::closeGuide), accessory, fx(K::startApp),
                       fx(K::startWatchdog)}));
    EXPECT_EQ(machine.phase(), PermissionPhase::of(PK::running));
    EXPECT_TRUE(machine.reduce(ev(EvK::recheckRequested)).empty());

    machine.reduce(Ev::trustVerdict(LossVerdict::lost));
    EXPECT_EQ(machine.phase(), PermissionPhase::withEpisode(PK::suspended, 2));
    EXPECT_EQ(machine.episodeCounter(), 2u);
}

TEST(PermissionRecoveryMachine, RecoveryRestoresRelaunchesAndRetriesWithinItsEpisode) {
    auto machine = launchedTrusted();
    machine.reduce(Ev::trustVerdict(LossVerdict::lost)); // suspended(1)
    EXPECT_EQ(machine.reduce(ev(EvK::recheckRequested)), Effects{fx(K::recheckNow)});
    // Results of other episodes are stale everywhere along the way.
    EXPECT_TRUE(machine.reduce(Ev::withEpisode(EvK::grantObserved, 7)).empty());
    EXPECT_EQ(machine.reduce(Ev::withEpisode(EvK::grantObserved, 1)),
              (Effects{fx(K::stopPermissionEpisode), fx(K::updateGuide),
                       E::withEpisode(K::restoreLiftedWindows, 1)}));
    EXPECT_TRUE(machine.reduce(Ev::withEpisode(EvK::windowsRestored, 2)).empty());
    const Effects relaunch{fx(K::updateGuide), fx(K::releaseHotKey), E::withEpisode(K::launchNewInstance, 1)};
    EXPECT_EQ(machine.reduce(Ev::withEpisode(EvK::windowsRestored, 1)), relaunch);
    EXPECT_EQ(machine.phase(), PermissionPhase::withEpisode(PK::relaunching, 1));

    EXPECT_TRUE(machine.reduce(Ev::relaunchFailed(2, "nope")).empty());
    EXPECT_EQ(machine.reduce(Ev::relaunchFailed(1, "The file couldn't be opened.")),
              (Effects{fx(K::registerHotKey), fx(K::updateGuide)}));
    EXPECT_EQ(machine.phase(), PermissionPhase::relaunchFailed(1, "The file couldn't be opened."));
    EXPECT_TRUE(machine.reduce(ev(EvK::recheckRequested)).empty());
    EXPECT_EQ(machine.reduce(ev(EvK::retryRequested)), relaunch);
    EXPECT_TRUE(machine.reduce(ev(EvK::retryRequested)).empty());

    EXPECT_TRUE(machine.reduce(Ev::withEpisode(EvK::relaunchSucceeded, 2)).empty());
    EXPECT_EQ(machine.reduce(Ev::withEpisode(EvK::relaunchSucceeded, 1)), Effects{fx(K::terminateSelf)});
    EXPECT_EQ(machine.phase(), PermissionPhase::withEpisode(PK::relaunching, 1));
}

TEST(PermissionRecoveryMachine, QuitAndTerminationAreFinal) {
    PermissionRecoveryMachine quitting;
    auto withTerminate = terminationEffects;
    withTerminate.push_back(fx(K::terminateSelf));
    EXPECT_EQ(quitting.reduce(ev(EvK::quitRequested)), withTerminate);
    EXPECT_EQ(quitting.phase(), PermissionPhase::of(PK::terminating));

    auto terminating = launchedTrusted();
    EXPECT_EQ(terminating.reduce(ev(EvK::terminationRequested)), terminationEffects);

    for (auto* machine : {&quitting, &terminating}) {
        for (const auto& event : {ev(EvK::quitRequested), ev(EvK::terminationRequested),
                                  Ev::launched(AppInstallLocation::applications, true),
                                  Ev::trustVerdict(LossVerdict::lost), ev(EvK::recheckRequested)})
            EXPECT_TRUE(machine->reduce(event).empty());
        EXPECT_EQ(machine->phase(), PermissionPhase::of(PK::terminating));
    }
}

TEST(PermissionRecoveryMachine, PresentationFollowsPhaseAndOnboardingState) {
    using P = PermissionPresentation;
    using PKind = PermissionPresentation::Kind;
    using S = PermissionOnboardingState;
    const auto move = S::moveToApplications(AppInstallLocation::readOnlyVolume);
    const auto moveForm = P::moveToApplications(AppInstallLocation::readOnlyVolume);
    struct Case {
        PermissionPhase phase;
        S state;
        std::optional<P> expected;
    };
    const std::vector<Case> cases{
        {PermissionPhase::transientShell(AppInstallLocation::readOnlyVolume), S{}, moveForm},
        {PermissionPhase::withEpisode(PK::onboarding, 1), move, moveForm},
        {PermissionPhase::withEpisode(PK::onboarding, 1), S{S::Kind::granted}, P::of(PKind::waiting)},
        {PermissionPhase::withEpisode(PK::onboarding, 1), S{S::Kind::stalled}, P::of(PKind::stalled)},
        {PermissionPhase::withEpisode(PK::suspended, 1), S{S::Kind::granted}, P::of(PKind::recoveryWaiting)},
        {PermissionPhase::withEpisode(PK::suspended, 1), S{S::Kind::stalled}, P::of(PKind::recoveryStalled)},
        {PermissionPhase::withEpisode(PK::restoringWindows, 1), move, P::of(PKind::restoringWindows)},
        {PermissionPhase::withEpisode(PK::relaunching, 1), S{}, P::of(PKind::relaunching)},
        {PermissionPhase::relaunchFailed(3, "gone"), S{}, P::relaunchFailed("gone")},
        {PermissionPhase::of(PK::idle), S{}, std::nullopt},
        {PermissionPhase::of(PK::running), S{}, std::nullopt},
        {PermissionPhase::of(PK::uncertain), S{}, std::nullopt},
        {PermissionPhase::of(PK::terminating), move, std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(PermissionRecoveryMachine::presentation(cases[i].phase, cases[i].state), cases[i].expected)
            << "case " << i;
}

TEST(AppInstallLocation, RawValuesAndApplicationsFolders) {
    for (auto location : {AppInstallLocation::applications, AppInstallLocation::readOnlyVolume,
                          AppInstallLocation::appTranslocation, AppInstallLocation::other})
        EXPECT_EQ(appInstallLocationFromRaw(rawValue(location)), location);
    EXPECT_EQ(appInstallLocationFromRaw("Applications"), std::nullopt);
    EXPECT_EQ(appInstallLocationFromRaw(""), std::nullopt);

    const std::string home = "/Users/ana";
    EXPECT_TRUE(isInApplicationsFolder("/Applications", home));
    EXPECT_TRUE(isInApplicationsFolder("/Applications/Wrenfold.app", home));
    EXPECT_TRUE(isInApplicationsFolder("/Users/ana/Applications/Wrenfold.app", home));
    EXPECT_FALSE(isInApplicationsFolder("/ApplicationsExtra/Wrenfold.app", home));
    EXPECT_FALSE(isInApplicationsFolder("/applications/Wrenfold.app", home));
    EXPECT_FALSE(isInApplicationsFolder("/Users/ana/Downloads/Wrenfold.app", home));
}

TEST(PermissionLossDetector, NeedsTwoUntrustedReadingsFiveSecondsApart) {
    struct Reading {
        bool trusted;
        double at;
        LossVerdict verdict;
    };
    const std::vector<std::vector<Reading>> runs{
        {{true, 0, LossVerdict::stable}, {true, 5, LossVerdict::stable}},
        {{false, 0, LossVerdict::uncertain},
         {false, 4.9, LossVerdict::uncertain},
         {false, 9.9, LossVerdict::lost}},
        {{false, 0, LossVerdict::uncertain}, {false, 5.0, LossVerdict::lost}},
        {{false, 0, LossVerdict::uncertain},
         {true, 5, LossVerdict::stable},
         {false, 10, LossVerdict::uncertain}},
        // A reading stamped before the run began never confirms a loss.
        {{false, 10, LossVerdict::uncertain}, {false, 2, LossVerdict::uncertain}},
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        PermissionLossDetector detector;
        for (const auto& reading : runs[r])
            EXPECT_EQ(detector.observe(reading.trusted, reading.at), reading.verdict)
                << "run " << r << " at " << reading.at;
    }
}

} // namespace
} // namespace wrenfold
