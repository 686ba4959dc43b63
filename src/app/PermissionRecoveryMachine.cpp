#include "app/PermissionRecoveryMachine.h"

namespace wrenfold {

namespace {

using Effect = PermissionEffect;
using EffectKind = PermissionEffect::Kind;
using EventKind = PermissionEvent::Kind;
using PhaseKind = PermissionPhase::Kind;
using Verdict = PermissionLossDetector::Verdict;

Effect effect(EffectKind kind) {
    return Effect{.kind = kind};
}
Effect policy(PermissionActivationPolicy policy) {
    return Effect::setActivationPolicy(policy);
}

std::vector<Effect> relaunchEffects(PermissionEpisode episode) {
    return {effect(EffectKind::updateGuide), effect(EffectKind::releaseHotKey),
            Effect::withEpisode(EffectKind::launchNewInstance, episode)};
}

} // namespace

std::vector<PermissionEffect> PermissionRecoveryMachine::reduce(const PermissionEvent& event) {
    if (phase_.kind == PhaseKind::terminating)
        return {};
    switch (event.kind) {
    case EventKind::launched:
        return reduceLaunched(event);
    case EventKind::trustVerdict:
        return reduceVerdict(event.verdict);
    case EventKind::grantObserved:
    case EventKind::windowsRestored:
    case EventKind::relaunchSucceeded:
    case EventKind::relaunchFailed:
        return reduceEpisodeEvent(event);
    case EventKind::retryRequested:
        if (phase_.kind != PhaseKind::relaunchFailed)
            return {};
        phase_ = PermissionPhase::withEpisode(PhaseKind::relaunching, phase_.episode);
        return relaunchEffects(phase_.episode);
    case EventKind::recheckRequested:
        if (phase_.kind != PhaseKind::onboarding && phase_.kind != PhaseKind::suspended)
            return {};
        return {effect(EffectKind::recheckNow)};
    case EventKind::quitRequested:
    case EventKind::terminationRequested: {
        phase_ = PermissionPhase::of(PhaseKind::terminating);
        std::vector<Effect> effects{effect(EffectKind::stopWatchdog), effect(EffectKind::cancelRecoveryTask),
                                    effect(EffectKind::stopPermissionEpisode)};
        if (event.kind == EventKind::quitRequested)
            effects.push_back(effect(EffectKind::terminateSelf));
        return effects;
    }
    }
    return {};
}

std::vector<PermissionEffect> PermissionRecoveryMachine::reduceLaunched(const PermissionEvent& event) {
    if (phase_.kind != PhaseKind::idle)
        return {};
    // A transient copy wins over trust: the permission would not survive the move anyway.
    if (!isUsable(event.location)) {
        phase_ = PermissionPhase::transientShell(event.location);
        return {policy(PermissionActivationPolicy::regular), effect(EffectKind::showGuide)};
    }
    if (event.trusted) {
        phase_ = PermissionPhase::of(PhaseKind::running);
        return {policy(PermissionActivationPolicy::accessory), effect(EffectKind::startApp),
                effect(EffectKind::startWatchdog)};
    }
    return beginEpisode(PhaseKind::onboarding, PermissionEpisodePurpose::initialLaunch,
                        {policy(PermissionActivationPolicy::regular), effect(EffectKind::showGuide)});
}

std::vector<PermissionEffect> PermissionRecoveryMachine::reduceVerdict(Verdict verdict) {
    const bool runningOrUncertain = phase_.kind == PhaseKind::running || phase_.kind == PhaseKind::uncertain;
    switch (verdict) {
    case Verdict::stable:
        if (phase_.kind != PhaseKind::uncertain)
            return {};
        phase_ = PermissionPhase::of(PhaseKind::running);
        return {effect(EffectKind::unfreezeLift)};
    case Verdict::uncertain:
        if (phase_.kind != PhaseKind::running)
            return {};
        phase_ = PermissionPhase::of(PhaseKind::uncertain);
        return {effect(EffectKind::freezeLift)};
    case Verdict::lost:
        if (!runningOrUncertain)
            return {};
        return beginEpisode(PhaseKind::suspended, PermissionEpisodePurpose::runtimeRecovery,
                            {effect(EffectKind::stopWatchdog), effect(EffectKind::freezeLift),
                             effect(EffectKind::suspendPanelsAndStores),
                             policy(PermissionActivationPolicy::regular), effect(EffectKind::showGuide)});
    }
    return {};
}

std::vector<PermissionEffect> PermissionRecoveryMachine::reduceEpisodeEvent(const PermissionEvent& event) {
    // Grants and task results of an earlier episode are stale.
    if (!phase_.carriesEpisode() || phase_.episode != event.episode)
        return {};
    const PermissionEpisode episode = event.episode;
    switch (event.kind) {
    case EventKind::grantObserved:
        if (phase_.kind == PhaseKind::onboarding) {
            phase_ = PermissionPhase::of(PhaseKind::running);
            return {effect(EffectKind::stopPermissionEpisode), effect(EffectKind::closeGuide),
                    policy(PermissionActivationPolicy::accessory), effect(EffectKind::startApp),
                    effect(EffectKind::startWatchdog)};
        }
        if (phase_.kind == PhaseKind::suspended) {
            phase_ = PermissionPhase::withEpisode(PhaseKind::restoringWindows, episode);
            return {effect(EffectKind::stopPermissionEpisode), effect(EffectKind::updateGuide),
                    Effect::withEpisode(EffectKind::restoreLiftedWindows, episode)};
        }
        return {};
    case EventKind::windowsRestored:
        if (phase_.kind != PhaseKind::restoringWindows)
            return {};
        phase_ = PermissionPhase::withEpisode(PhaseKind::relaunching, episode);
        return relaunchEffects(episode);
    case EventKind::relaunchSucceeded:
        // The phase stays: terminating the process ends it.
        if (phase_.kind != PhaseKind::relaunching)
            return {};
        return {effect(EffectKind::terminateSelf)};
    case EventKind::relaunchFailed:
        if (phase_.kind != PhaseKind::relaunching)
            return {};
        phase_ = PermissionPhase::relaunchFailed(episode, event.message);
        return {effect(EffectKind::registerHotKey), effect(EffectKind::updateGuide)};
    default:
        return {};
    }
}

std::vector<PermissionEffect>
PermissionRecoveryMachine::beginEpisode(PhaseKind kind, PermissionEpisodePurpose purpose,
                                        std::vector<PermissionEffect> leadingEffects) {
    episodeCounter_ += 1; // unsigned, so it wraps
    phase_ = PermissionPhase::withEpisode(kind, episodeCounter_);
    leadingEffects.push_back(Effect::startPermissionEpisode(purpose, episodeCounter_));
    leadingEffects.push_back(effect(EffectKind::requestSystemPrompt));
    return leadingEffects;
}

std::optional<PermissionPresentation>
PermissionRecoveryMachine::presentation(const PermissionPhase& phase,
                                        const PermissionOnboardingState& state) {
    using P = PermissionPresentation::Kind;
    using S = PermissionOnboardingState::Kind;
    const auto episodeForm = [&state](P waiting, P stalled) -> PermissionPresentation {
        switch (state.kind) {
        case S::moveToApplications:
            return PermissionPresentation::moveToApplications(state.location);
        case S::stalled:
            return PermissionPresentation::of(stalled);
        case S::waiting:
        case S::granted:
            break;
        }
        return PermissionPresentation::of(waiting);
    };
    switch (phase.kind) {
    case PhaseKind::transientShell:
        return PermissionPresentation::moveToApplications(phase.location);
    case PhaseKind::onboarding:
        return episodeForm(P::waiting, P::stalled);
    case PhaseKind::suspended:
        return episodeForm(P::recoveryWaiting, P::recoveryStalled);
    case PhaseKind::restoringWindows:
        return PermissionPresentation::of(P::restoringWindows);
    case PhaseKind::relaunching:
        return PermissionPresentation::of(P::relaunching);
    case PhaseKind::relaunchFailed:
        return PermissionPresentation::relaunchFailed(phase.message);
    case PhaseKind::idle:
    case PhaseKind::running:
    case PhaseKind::uncertain:
    case PhaseKind::terminating:
        break;
    }
    return std::nullopt;
}

} // namespace wrenfold
