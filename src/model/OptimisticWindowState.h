#pragma once

#include "model/CanonicalText.h"
#include "model/PlatformActionRequest.h"
#include "model/VuzeSnapshot.h"
#include "model/WindowStatus.h"
#include "platform/Time.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

struct OptimisticWindowState;
struct StripItem;
class SharedStripItem;

// The runtime's predictions, at most one per window, keyed by the window identity's raw value.
using OptimisticStates = std::map<std::string, OptimisticWindowState, unicodetext::CanonicalLess>;

// A predicted status held between an action and its confirmation, so that a chip changes at once.
struct OptimisticWindowState {
    // Why a prediction is cleared; the raw values are the words the runtime logs.
    enum class ClearReason { timeout, windowGone, confirmed, predictionFalsified, supersededByActiveSibling };

    // A prediction older than this is cleared.
    static constexpr platform::TimeInterval kLifetime = 4.0;
    // How long a grace prediction resists a sibling that still looks active.
    static constexpr platform::TimeInterval kFocusHandoffGrace = 1.5;

    WindowStatus status = WindowStatus::active;
    // When the prediction was made, on the uptime clock, so that a change of the wall clock neither expires
    // predictions early nor keeps them alive.
    platform::TimeInterval createdAt = 0;
    // Allowed a short grace against a sibling that still looks active.
    bool focusHandoffGrace = false;
    // Made on the system's account (the window expected to receive focus), not by an action on this window.
    bool systemPredicted = false;

    bool operator==(const OptimisticWindowState&) const = default;
    std::size_t hashValue() const;

    // What the runtime records for a planned action: activate predicts active, with grace exactly when the
    // window's effective status was minimized; minimize and hide predict minimized and hidden; close, quit
    // and new window record nothing (an existing prediction stays).
    static std::optional<OptimisticWindowState>
    forPlannedAction(ActionKind kind, std::optional<WindowStatus> effectiveStatusBefore,
                     platform::TimeInterval now);
    // The prediction for the window chosen to receive focus after a minimize or close: only when the snapshot
    // has a record for it that is neither minimized nor hidden.
    static std::optional<OptimisticWindowState> forFocusHandoff(const WindowRecord* target,
                                                                platform::TimeInterval now);

    // A window's prediction status if it has one, else its record's; nothing when it has neither.
    static std::optional<WindowStatus> effectiveStatus(const WindowID& windowID,
                                                       const VuzeSnapshot::Windows& windows,
                                                       const OptimisticStates& predictions);

    // Whether the prediction for `windowID` must go, given the published windows and all predictions as they
    // were before this pass cleared any. `handoffGrace` is VUZE_HANDOFF_ACTIVE_GRACE, read once by the
    // caller.
    static std::optional<ClearReason>
    clearReason(const WindowID& windowID, const OptimisticWindowState& prediction, platform::TimeInterval now,
                const VuzeSnapshot::Windows& windows, const OptimisticStates& predictions, bool handoffGrace);
    // A system prediction of active that the record contradicts with minimized or hidden.
    static bool isFalsified(const OptimisticWindowState& prediction, WindowStatus observed);
    // An active prediction made moot by another window of the same process that is active and not itself
    // predicted to leave, unless a grace prediction is still within its grace and no other window of the
    // application carries an active prediction.
    static bool isSupersededByActiveSibling(const WindowID& windowID, const OptimisticWindowState& prediction,
                                            platform::TimeInterval now, const OptimisticStates& predictions,
                                            const VuzeSnapshot::Windows& windows, bool handoffGrace);

    // The chips to draw as the active one: the latest active prediction's chip (earlier item on a tie);
    // without any, every chip whose status is active and that has no prediction. Fallback chips never count.
    static std::set<std::string> activeChipIDs(const std::vector<StripItem>& items,
                                               const OptimisticStates& predictions);
    static std::set<std::string> activeChipIDs(const std::vector<SharedStripItem>& items,
                                               const OptimisticStates& predictions);
};

std::string_view rawValue(OptimisticWindowState::ClearReason reason);

} // namespace wrenfold

template <> struct std::hash<wrenfold::OptimisticWindowState> {
    std::size_t operator()(const wrenfold::OptimisticWindowState& state) const { return state.hashValue(); }
};
