#include "app/PermissionLossDetector.h"

namespace wrenfold {

namespace {
constexpr platform::TimeInterval minimumLossStreak = 5.0;
}

PermissionLossDetector::Verdict PermissionLossDetector::observe(bool trusted, platform::TimeInterval at) {
    if (trusted) {
        firstFalseAt.reset();
        consecutiveFalse = 0;
        return Verdict::stable;
    }
    if (!firstFalseAt)
        firstFalseAt = at;
    ++consecutiveFalse;
    // A reading stamped before the run began (a negative streak) never confirms a loss.
    const platform::TimeInterval streak = at - *firstFalseAt;
    return consecutiveFalse >= 2 && streak >= minimumLossStreak ? Verdict::lost : Verdict::uncertain;
}

} // namespace wrenfold
