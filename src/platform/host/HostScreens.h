#pragma once

#include "platform/Screens.h"

namespace wrenfold::platform {

// Qt's screens, flipped into screen coordinates about the primary screen. A screen's UUID is its serial
// number, else its connector name; its name is the model the monitor reports, else the connector name.
class HostScreens final : public Screens {
public:
    std::vector<Screen> screens() const override;
    std::optional<std::size_t> mainScreenIndex() const override;
    WorkspaceObservation observeChanges(std::function<void()> handler) override;
};

} // namespace wrenfold::platform
