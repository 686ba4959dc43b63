#pragma once

#include "model/RawIdentifier.h"
#include "platform/WindowNumber.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace wrenfold {

// A window's identity. Every part of the system relies on its prefixes, tested with a plain prefix match:
// "cgw-<window number>" for a real window, "app-<bundle identifier>" or "app-unbundled-<pid>" for an
// application-level fallback chip (both begin "app-"), and "tabgrp-<pid>-s<serial>" for a tab group's seat.
// Per-window state keyed by string uses the raw value.
class WindowID : public RawIdentifier<WindowID> {
public:
    using RawIdentifier::RawIdentifier;

    static constexpr std::string_view windowPrefix = "cgw-";
    static constexpr std::string_view fallbackPrefix = "app-";
    static constexpr std::string_view unbundledFallbackPrefix = "app-unbundled-";
    static constexpr std::string_view tabGroupPrefix = "tabgrp-";

    static WindowID forWindowNumber(platform::WindowNumber windowNumber);
    static WindowID fallback(std::string_view bundleIdentifier);
    static WindowID unbundledFallback(std::int32_t pid);

    // The identity of an application-level fallback chip ("app-unbundled-" ones included).
    bool isAppLevelFallback() const { return isAppLevelFallback(rawValue); }
    static bool isAppLevelFallback(std::string_view rawValue) { return rawValue.starts_with(fallbackPrefix); }
    static bool isTabGroup(std::string_view rawValue) { return rawValue.starts_with(tabGroupPrefix); }
};

} // namespace wrenfold

template <> struct std::hash<wrenfold::WindowID> {
    std::size_t operator()(const wrenfold::WindowID& id) const { return id.hashValue(); }
};
