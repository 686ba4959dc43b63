#pragma once

#include "diagnostics/InventoryLogVocabulary.h"
#include "inventory/AbsentSeatProbeState.h"
#include "platform/Accessibility.h"
#include "platform/WindowServer.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

// One probe of an absent seat, made on the main thread and carried into the read task.
struct AbsentSeatProbeRequest {
    platform::WindowNumber windowNumber = 0;
    std::string seatToken;
    platform::AXElement element; // from the window's subscription record
    std::uint64_t instanceID = 0;
    int probeCount = 0;
};

// What became of the probed element.
struct AbsentSeatElementState {
    InventoryAbsenceProbeElement kind = InventoryAbsenceProbeElement::unknown;
    std::optional<bool> minimized;         // alive only
    std::optional<std::int32_t> errorCode; // unknown only

    bool operator==(const AbsentSeatElementState&) const = default;
};

struct AbsentSeatProbeEvidence {
    AbsentSeatProbeRequest request;
    AbsentSeatElementState element;
    std::optional<std::vector<std::int64_t>> windowSpaceIDs;
    std::optional<std::set<std::int64_t>> currentSpaceIDs;

    InventoryAbsenceSpaceClass spaceClass() const;
};

// Whether an absent seat's window was closed without a destroy notification: a dead element on no Space but
// the current ones, seen twice 2 to 10 s apart. Pure. The verdicts are the log's, without the discarded ones.
struct AbsentSeatReleaseDecision {
    static constexpr double kConfirmAfter = 2.0;
    static constexpr double kMarkLifetime = 10.0;

    struct Input {
        bool evidenceMatches = false;
        AbsentSeatElementState element;
        InventoryAbsenceSpaceClass spaceClass = InventoryAbsenceSpaceClass::unknown;
        std::optional<AbsentSeatProbeState::FirstHiddenMark> firstHidden;
        platform::WindowNumber windowNumber = 0;
        std::uint64_t instanceID = 0;
        double nowUptime = 0;
    };

    static InventoryAbsenceProbeVerdict decide(const Input& input);
};

} // namespace wrenfold
