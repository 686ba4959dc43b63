#include "platform/x11/X11DesktopState.h"
#include "platform/x11/X11ProgramCopies.h"

namespace wrenfold::platform {

// Over the desktop's own connection and window, whose events its reader already takes.
ProgramCopies& X11Desktop::programCopies() {
    if (!programCopies_)
        programCopies_ = std::make_unique<x11::X11ProgramCopies>(
            *state_->connection, state_->services.processes, state_->services.signals);
    return *programCopies_;
}

} // namespace wrenfold::platform
