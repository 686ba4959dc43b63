#pragma once

#include "platform/Workspace.h"

#include <cstdint>
#include <optional>

namespace wrenfold::platform {

// A running application held across time. A `RunningApplication` is a copy taken at one moment, and its
// flags (hidden, finished launching, activation policy, name) go stale while a retry or a launch waits; the
// handle asks the workspace again on every read. It is keyed by pid and launch instance, so once the pid
// belongs to a later launch the handle answers nothing rather than the newcomer's state. Read it on one
// thread (it remembers the last state it saw); the workspace must outlive it.
class ApplicationHandle {
public:
    ApplicationHandle(const Workspace& workspace, RunningApplication application);

    Pid pid() const { return last_.pid; }
    std::uint64_t instance() const { return last_.instance; }

    // The application as the workspace reports it now; nothing once it has terminated or its pid names
    // another launch.
    std::optional<RunningApplication> current() const;
    // The current state while it runs; afterwards the last state read, marked terminated.
    RunningApplication latest() const;

private:
    const Workspace* workspace_;
    mutable RunningApplication last_;
};

} // namespace wrenfold::platform
