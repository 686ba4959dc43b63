#pragma once

#include "platform/Screens.h"

namespace wrenfold::platform {

class Displays;

// The simulated desktop's displays as screens: frames flipped into screen coordinates, names made up from the
// display's kind ("Built-in Display", "Display"), changes announced by the workspace's screen notification.
class SimScreens final : public Screens {
public:
    SimScreens(const Displays& displays, Workspace& workspace) : displays_(displays), workspace_(workspace) {}

    std::vector<Screen> screens() const override;
    std::optional<std::size_t> mainScreenIndex() const override;
    WorkspaceObservation observeChanges(std::function<void()> handler) override;

private:
    const Displays& displays_;
    Workspace& workspace_;
};

} // namespace wrenfold::platform
