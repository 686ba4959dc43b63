#pragma once

#include "platform/Processes.h"

namespace wrenfold::platform {

// Signals to other processes, and the proof that a process is a copy of this program. Safe from any thread.
class ProcessSignals {
public:
    virtual ~ProcessSignals() = default;

    // Whether the process runs this very program: this process's executable, under this process's user. The
    // one proof that a process is a copy of this program; what a window says of itself never is.
    virtual bool runsThisProgram(Pid pid) const = 0;
    // Sends the signal to `process` only while its pid still names that process (its start time read and
    // unchanged); false when it has gone, its pid was reused, or the signal was refused.
    virtual bool signal(const ProcessIdentity& process, int number) const = 0;
};

} // namespace wrenfold::platform
