#pragma once

#include "platform/Geometry.h"
#include "platform/Workspace.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold::platform {

// One connected screen as the views see it. Frames are in screen coordinates: points, origin at the bottom
// left of the primary screen, y up.
struct Screen {
    // Nothing while the system cannot identify the display yet.
    std::optional<std::string> uuid;
    // The name shown to the user.
    std::string name;
    Rect frame;
    // The frame less the menu bar and the system's own strips.
    Rect visibleFrame;
    // The part of the top edge no window should cover (a camera housing); 0 on most screens.
    double safeAreaTopInset = 0;
    bool operator==(const Screen&) const = default;
};

// The connected screens, main thread only.
class Screens {
public:
    virtual ~Screens() = default;
    // In the system's order, the primary screen (the one at the coordinates' origin) first.
    virtual std::vector<Screen> screens() const = 0;
    // The screen the user works on (the one holding the key window); nothing without screens.
    virtual std::optional<std::size_t> mainScreenIndex() const = 0;
    // Calls `handler` on the main thread after screens were added, removed or changed their frames; the
    // returned registration removes it.
    [[nodiscard]] virtual WorkspaceObservation observeChanges(std::function<void()> handler) = 0;
};

} // namespace wrenfold::platform
