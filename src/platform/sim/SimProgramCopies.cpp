#include "platform/sim/SimProgramCopies.h"

#include "platform/Workspace.h"

namespace wrenfold::platform {

std::vector<ProgramCopy> SimProgramCopies::takeOver() {
    std::vector<ProgramCopy> copies;
    for (const auto& application : workspace_.runningApplications(bundleIdentifier_)) {
        if (application.pid == ownPid_ || application.isTerminated)
            continue;
        instances_[application.pid] = application.instance;
        copies.push_back({{application.pid, std::nullopt}, application.bundleURL});
    }
    return copies;
}

bool SimProgramCopies::isRunning(const ProgramCopy& copy) const {
    const auto found = instances_.find(copy.process.pid);
    const auto current = workspace_.runningApplication(copy.process.pid);
    return found != instances_.end() && current && !current->isTerminated &&
           current->instance == found->second;
}

bool SimProgramCopies::askToQuit(const ProgramCopy& copy) {
    if (!isRunning(copy))
        return false;
    return workspace_.terminate(*workspace_.runningApplication(copy.process.pid));
}

bool SimProgramCopies::forceQuit(const ProgramCopy& copy) {
    if (!isRunning(copy))
        return false;
    return workspace_.forceTerminate(*workspace_.runningApplication(copy.process.pid));
}

} // namespace wrenfold::platform
