#include "model/WindowID.h"

namespace wrenfold {

WindowID WindowID::forWindowNumber(platform::WindowNumber windowNumber) {
    return WindowID(std::string(windowPrefix) + std::to_string(windowNumber));
}

WindowID WindowID::fallback(std::string_view bundleIdentifier) {
    return WindowID(std::string(fallbackPrefix) + std::string(bundleIdentifier));
}

WindowID WindowID::unbundledFallback(std::int32_t pid) {
    return WindowID(std::string(unbundledFallbackPrefix) + std::to_string(pid));
}

} // namespace wrenfold
