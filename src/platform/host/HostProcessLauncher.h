#pragma once

#include "platform/ProcessLauncher.h"

namespace wrenfold::platform {

// Starts real programs, detached from this process.
class HostProcessLauncher final : public ProcessLauncher {
public:
    bool startDetached(const std::string& executable, const std::vector<std::string>& arguments) override;
};

} // namespace wrenfold::platform
