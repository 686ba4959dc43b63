#pragma once

#include "platform/Geometry.h"
#include "platform/InternedText.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

// Which display a window lies on, and where a window lands on another display. Every rectangle here is in
// window-server coordinates: origin at the top left of the first screen, y down, in points.
struct WindowDisplayAttribution {
    struct Display {
        // Interned: every seat and record on the display holds it.
        platform::InternedText uuid;
        platform::Rect cgFrame;
        // The frame less the menu bar and the system's own dock.
        platform::Rect visibleCGFrame;
        bool operator==(const Display&) const = default;
    };

    // The connected displays in screen order. Compared display by display, then by the primary display's
    // UUID.
    struct Table {
        std::vector<Display> displays;
        // The first screen, the one with the menu bar.
        std::optional<std::string> primaryUUID;
        bool operator==(const Table&) const = default;

        // The display holding half the window or more, else the one with the largest overlap (the first of
        // equals); nothing without a frame or when no display overlaps it.
        std::optional<platform::InternedText>
        displayUUID(const std::optional<platform::Rect>& windowFrame) const;
        std::set<std::string> displayUUIDSet() const;
    };

    // The index of the frame `window` overlaps most, taking the first frame that holds half of it at once.
    // Frames that are not finite or have no positive size are never chosen.
    static std::optional<std::size_t> bestOverlapIndex(const platform::Rect& window,
                                                       const std::vector<platform::Rect>& frames);

    // `frame` moved onto `target`'s visible frame: shrunk to fit, keeping its offset from the source's
    // visible frame (centred without a source), clamped inside and its origin rounded to whole points.
    static platform::Rect relocate(const platform::Rect& frame, const std::optional<Display>& source,
                                   const Display& target);
};

// The display topology store's current table, read on the main thread; the layers below the stores take it
// through this.
using DisplayTableProvider = std::function<WindowDisplayAttribution::Table()>;

} // namespace wrenfold
