#pragma once

#include "platform/Screens.h"

#include <memory>
#include <optional>

class QObject;

namespace wrenfold::platform {

// Qt's screens, flipped into screen coordinates about the primary screen. A screen's UUID is its serial
// number, else its connector name; its name is the model the monitor reports, else the connector name.
// The answer is kept until Qt says a screen was added, removed or moved, or the primary screen changed:
// window lift asks for it on every scan. Construct after the application object.
class HostScreens final : public Screens {
public:
    HostScreens();
    ~HostScreens() override;
    HostScreens(const HostScreens&) = delete;
    HostScreens& operator=(const HostScreens&) = delete;

    std::vector<Screen> screens() const override;
    std::optional<std::size_t> mainScreenIndex() const override;
    WorkspaceObservation observeChanges(std::function<void()> handler) override;

private:
    // Its connections end with it.
    std::unique_ptr<QObject> context_;
    mutable std::optional<std::vector<Screen>> kept_;
};

} // namespace wrenfold::platform
