#pragma once

#include <string>
#include <vector>

namespace wrenfold::platform {

// Starts a program that runs on its own and may outlive this process; nothing waits for it.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Whether the program started.
    virtual bool startDetached(const std::string& executable, const std::vector<std::string>& arguments) = 0;
};

} // namespace wrenfold::platform
