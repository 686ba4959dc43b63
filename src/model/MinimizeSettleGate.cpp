#include "model/MinimizeSettleGate.h"

namespace wrenfold::MinimizeSettleGate {

Verdict decide(ActionKind kind, std::optional<platform::TimeInterval> recentMinimizeAt,
               bool windowIsMinimized, platform::TimeInterval now) {
    if (kind != ActionKind::activateWindow || !recentMinimizeAt)
        return Verdict::dispatchNow();
    const platform::TimeInterval sinceMinimize = now - *recentMinimizeAt;
    // A minimize time in the future is not ours to wait for.
    if (sinceMinimize >= 0 && sinceMinimize < kSettleInterval && !windowIsMinimized) {
        return Verdict::hold(*recentMinimizeAt + kSettleInterval);
    }
    return Verdict::dispatchNow();
}

bool recordsMinimize(const PlatformActionRequest& request) {
    return request.kind == ActionKind::minimizeWindow && request.windowID &&
           !request.windowID->isAppLevelFallback();
}

} // namespace wrenfold::MinimizeSettleGate
