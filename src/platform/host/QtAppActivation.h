#pragma once

#include "platform/AppActivation.h"

namespace wrenfold::platform {

// Follows the Qt application's state: active whenever one of its windows has the focus. Without a Qt GUI
// application nothing ever becomes active.
class QtAppActivation final : public AppActivation {
public:
    WorkspaceObservation observeDidBecomeActive(std::function<void()> handler) override;
};

} // namespace wrenfold::platform
