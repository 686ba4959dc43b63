#pragma once

#include "platform/ProgramCopies.h"

#include <cstdint>
#include <map>
#include <string>

namespace wrenfold::platform {

class Workspace;

// The simulated desktop's copies of this program: its running applications with this program's identifier,
// asked and forced to quit through its workspace. Every process there is simulated, so nothing real is
// signalled.
class SimProgramCopies final : public ProgramCopies {
public:
    SimProgramCopies(Workspace& workspace, Pid ownPid, std::string bundleIdentifier)
        : workspace_(workspace), ownPid_(ownPid), bundleIdentifier_(std::move(bundleIdentifier)) {}

    std::vector<ProgramCopy> takeOver() override;
    bool isRunning(const ProgramCopy& copy) const override;
    bool askToQuit(const ProgramCopy& copy) override;
    bool forceQuit(const ProgramCopy& copy) override;

private:
    Workspace& workspace_;
    Pid ownPid_;
    std::string bundleIdentifier_;
    // The launch each copy found was, so a pid taken by another launch is left alone.
    std::map<Pid, std::uint64_t> instances_;
};

} // namespace wrenfold::platform
