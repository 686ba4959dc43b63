#include "appearance/GlassPlatformBridge.h"

#include <algorithm>
#include <limits>

namespace wrenfold {

GlassPlatformBridge::GlassPlatformBridge(std::optional<WindowBlurSymbols> symbols,
                                         std::optional<GlassEffectView> glassEffectView)
    : symbols_(std::move(symbols)), glassEffectView_(glassEffectView) {
    // Half a pair of symbols is no pair: the blur needs both.
    if (symbols_ && (!symbols_->mainConnectionID || !symbols_->setWindowBackgroundBlurRadius)) {
        symbols_.reset();
    }
}

bool GlassPlatformBridge::setWindowBackgroundBlurRadius(std::int64_t windowNumber,
                                                        std::uint32_t radius) const {
    constexpr std::uint32_t kMaximumRadius = 64;
    if (!symbols_ || windowNumber < 1 || windowNumber > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    const std::int32_t connection = symbols_->mainConnectionID();
    return symbols_->setWindowBackgroundBlurRadius(connection, static_cast<std::uint32_t>(windowNumber),
                                                   std::min(radius, kMaximumRadius)) == 0;
}

} // namespace wrenfold
