#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace wrenfold {

// The one place that reaches the platform's private glass features: the window-server call that blurs what
// lies behind a window, and the system glass effect view with its variants and key-state hook. Every probe
// fails softly: a missing feature gives false and the caller goes without it. On a platform without them
// (this one) the bridge is made without symbols and reports every feature absent.
class GlassPlatformBridge {
public:
    // The two window-server functions, when the private framework provides them.
    struct WindowBlurSymbols {
        std::function<std::int32_t()> mainConnectionID;
        // (connection, window number, radius) → status, 0 for success.
        std::function<std::int32_t(std::int32_t, std::uint32_t, std::uint32_t)> setWindowBackgroundBlurRadius;
    };
    // What the system's glass effect view answers, when the platform has one.
    struct GlassEffectView {
        bool supportsVariant = false;
        bool supportsKeyStateHook = false;
    };

    explicit GlassPlatformBridge(std::optional<WindowBlurSymbols> symbols = std::nullopt,
                                 std::optional<GlassEffectView> glassEffectView = std::nullopt);

    bool isSkyLightWindowBlurAvailable() const { return symbols_.has_value(); }
    // False without the symbols or for a window number outside 1 to 2^32 − 1 (the window server is not
    // called then); otherwise asks for the radius capped at 64 (0 resets) and answers whether it took it.
    bool setWindowBackgroundBlurRadius(std::int64_t windowNumber, std::uint32_t radius) const;

    // The running system has the glass effect view at all (the glass look is possible).
    bool hasSystemGlassEffect() const { return glassEffectView_.has_value(); }
    bool glassEffectViewSupportsVariant() const {
        return glassEffectView_ && glassEffectView_->supportsVariant;
    }
    bool glassEffectViewSupportsKeyStateHook() const {
        return glassEffectView_ && glassEffectView_->supportsKeyStateHook;
    }

private:
    std::optional<WindowBlurSymbols> symbols_;
    std::optional<GlassEffectView> glassEffectView_;
};

} // namespace wrenfold
