#pragma once

#include <optional>
#include <string>

namespace wrenfold {

// What a strip reads of the shared drag controller when it builds its projection: the payloads in flight
// and hidden, the drawer-to-strip conversion and which strip surface holds the drag. All empty while
// nothing is dragged.
struct StripDragState {
    struct Payload {
        enum class Source { strip, folder, messaging, drawer };
        Source source = Source::strip;
        // The chip id (strip), the folder path (folder); empty otherwise.
        std::string id;
        std::string bundleID;
        bool operator==(const Payload&) const = default;
    };

    std::optional<Payload> inFlightPayload;
    // The dragged payload once the carrier is armed, else the landing flight's.
    std::optional<Payload> slotHiddenPayload;
    std::optional<std::string> drawerToStripBundleID;
    std::optional<std::string> convertedChipID;
    bool stripSlotCollapsed = false;
    std::optional<std::string> activeStripSurfaceID;

    bool operator==(const StripDragState&) const = default;
};

// The placeholder slot shown while something is dragged onto the strip from outside.
struct StripDropGhost {
    enum class Zone { live, folder };
    Zone zone = Zone::live;
    // The dragged application's bundle identifier in the live zone.
    std::string bundleID;
    int insertIndex = 0;
    bool operator==(const StripDropGhost&) const = default;
};

} // namespace wrenfold
