#pragma once

#include "platform/ProcessLauncher.h"

#include <string>
#include <vector>

namespace wrenfold::platform {

// Records what would have been started; starts succeed unless `failsToStart` is set.
class SimProcessLauncher final : public ProcessLauncher {
public:
    struct Launch {
        std::string executable;
        std::vector<std::string> arguments;
        bool operator==(const Launch&) const = default;
    };

    bool startDetached(const std::string& executable, const std::vector<std::string>& arguments) override {
        launches.push_back({executable, arguments});
        return !failsToStart;
    }

    std::vector<Launch> launches;
    bool failsToStart = false;
};

} // namespace wrenfold::platform
