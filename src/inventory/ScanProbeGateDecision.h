#pragma once

#include "inventory/ScanAdmissionDecision.h"
#include "platform/WindowServer.h"

#include <cstdint>
#include <optional>
#include <set>

namespace wrenfold {

// Whether the candidate scan reads an untracked application's windows again, or can trust that its last
// probe still holds. Pure.
struct ScanProbeGateDecision {
    struct Memo {
        ScanAdmissionDecision::ProcessIdentity identity;
        platform::WindowNumberSet lastWindowNumbers;
        bool verdictWasNoEligible = false;

        bool operator==(const Memo&) const = default;
    };

    struct Input {
        bool captureFailed = false;
        platform::WindowNumberSet windowNumbers;
        std::optional<Memo> memo;
        ScanAdmissionDecision::ProcessIdentity currentIdentity;
        bool workspaceDirty = false;
        bool slowFullScanDue = false;
    };

    static bool shouldProbe(const Input& input);
};

} // namespace wrenfold
