#pragma once

#include "platform/ProcessRunner.h"

namespace wrenfold::platform {

// Real child processes. A program that does not exist here fails to launch, which callers report as the
// service being unavailable.
class HostProcessRunner final : public ProcessRunner {
public:
    std::expected<void, ProcessRunError> run(const std::string& executable,
                                             const std::vector<std::string>& arguments,
                                             TimeInterval timeout) override;
};

} // namespace wrenfold::platform
