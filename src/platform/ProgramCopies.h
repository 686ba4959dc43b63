#pragma once

#include "platform/Processes.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace wrenfold::platform {

// One other running copy of this program, as it was found.
struct ProgramCopy {
    ProcessIdentity process;
    std::optional<std::filesystem::path> location;

    bool operator==(const ProgramCopy&) const = default;
};

// The other copies of this program that run on the same desktop. A copy is only ever a process proved to
// run this program (the platform says how); the requests go to it only while its pid still names it.
// Main thread.
class ProgramCopies {
public:
    virtual ~ProgramCopies() = default;

    // Makes this copy the desktop's own and returns the older copies found on it, this process left out.
    virtual std::vector<ProgramCopy> takeOver() = 0;
    // Whether the copy still runs.
    virtual bool isRunning(const ProgramCopy& copy) const = 0;
    // A normal quit request, and the forced end; false once the copy has gone.
    virtual bool askToQuit(const ProgramCopy& copy) = 0;
    virtual bool forceQuit(const ProgramCopy& copy) = 0;
};

} // namespace wrenfold::platform
