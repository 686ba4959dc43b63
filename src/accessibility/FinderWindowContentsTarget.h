#pragma once

#include "platform/Accessibility.h"
#include "platform/Geometry.h"
#include "platform/Processes.h"

#include <QUrl>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace wrenfold {

// The Finder window a chip stands for. Only `pid` and `windowNumber` are used to resolve it; the title and
// bounds are the caller's own for the Apple-event route.
struct FinderWindowReference {
    platform::Pid pid = 0;
    std::optional<platform::WindowNumber> windowNumber;
    std::string title;
    std::optional<platform::Rect> bounds;
};

// What the Apple-event route looks for: the window's Accessibility title and frame (top-left origin).
struct FinderWindowAppleEventsTarget {
    std::string title;
    platform::Rect cocoaFrame;
    bool operator==(const FinderWindowAppleEventsTarget&) const = default;
};

// The folder the window shows (a file URL of an existing directory), or what to ask Finder for it.
using FinderWindowContentsTarget = std::variant<QUrl, FinderWindowAppleEventsTarget>;

// One trackable Finder window as Accessibility shows it.
struct AXFinderWindow {
    platform::WindowNumber windowNumber = 0;
    std::string title;
    platform::Rect cocoaFrame;
    platform::AXElement element;
};

} // namespace wrenfold
