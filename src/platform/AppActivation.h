#pragma once

#include "platform/Workspace.h"

#include <functional>

namespace wrenfold::platform {

// This application's own activation: it becomes the active application when the user brings one of its
// windows to the front (or switches to it). Main thread only.
class AppActivation {
public:
    virtual ~AppActivation() = default;

    // Calls `handler` on the main thread each time this application becomes active, until the registration
    // goes.
    [[nodiscard]] virtual WorkspaceObservation observeDidBecomeActive(std::function<void()> handler) = 0;
};

} // namespace wrenfold::platform
