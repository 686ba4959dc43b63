#pragma once

#include "inventory/AbsentSeatProbeState.h"
#include "platform/Geometry.h"
#include "platform/InternedText.h"
#include "platform/SharedText.h"
#include "platform/Time.h"
#include "platform/WindowServer.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace wrenfold {

// One seat: the inventory's stand for one window, or for a tabbed window whose tabs come and go under
// different window numbers. Keyed by the number it stands for now; its token survives re-binding.
struct WindowEntry {
    platform::WindowNumber windowNumber = 0;
    platform::SharedText token;
    // The last title read; kept when a title read fails.
    std::string title;
    // Window-server coordinates, from the last Accessibility read.
    std::optional<platform::Rect> bounds;
    bool isMinimized = false;
    // Its application's focused window as of the last read; cleared while the seat is absent.
    bool isFocused = false;
    // Start of the current absence of a minimized seat, or of a seat of a hidden application.
    std::optional<platform::Date> minAbsentSince;
    std::optional<std::string> absenceEpisodeID;
    bool everSeenVisible = false;
    // Numbers the seat stood for before (folded tabs), kept only while the window list still has them.
    platform::WindowNumberSet formerWindowNumbers;
    // Held once per process: every seat on a display repeats it.
    std::optional<platform::InternedText> displayUUID;
    std::optional<platform::Date> displayUUIDHoldUntil;
    std::optional<AbsentSeatProbeState> absentProbe;
    // Kept across re-binds.
    platform::Date createdAt;

    bool operator==(const WindowEntry&) const = default;
};

} // namespace wrenfold
