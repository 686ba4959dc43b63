#pragma once

#include "app/PermissionEffect.h"
#include "app/PermissionEvent.h"
#include "app/PermissionOnboardingState.h"
#include "app/PermissionPhase.h"
#include "app/PermissionPresentation.h"

#include <optional>
#include <vector>

namespace wrenfold {

// Decides what the application does about the Accessibility permission: start, onboard, refuse to run from a
// transient copy, put the taskbar away on a loss and replace the process once the grant is back. It touches
// nothing: each event becomes a new phase and the ordered effects the coordinator performs.
class PermissionRecoveryMachine {
public:
    const PermissionPhase& phase() const { return phase_; }
    PermissionEpisode episodeCounter() const { return episodeCounter_; }

    // Never fails; an event that does not apply changes nothing and returns no effects.
    std::vector<PermissionEffect> reduce(const PermissionEvent& event);

    static std::optional<PermissionPresentation>
    presentation(const PermissionPhase& phase, const PermissionOnboardingState& onboardingState);

private:
    std::vector<PermissionEffect> reduceLaunched(const PermissionEvent& event);
    std::vector<PermissionEffect> reduceVerdict(PermissionLossDetector::Verdict verdict);
    std::vector<PermissionEffect> reduceEpisodeEvent(const PermissionEvent& event);
    std::vector<PermissionEffect> beginEpisode(PermissionPhase::Kind kind, PermissionEpisodePurpose purpose,
                                               std::vector<PermissionEffect> leadingEffects);

    PermissionPhase phase_;
    PermissionEpisode episodeCounter_ = 0;
};

} // namespace wrenfold
