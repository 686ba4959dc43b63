#pragma once

#include "platform/ProcessSignals.h"
#include "platform/ProgramCopies.h"

#include <xcb/xcb.h>

namespace wrenfold::platform::x11 {

class X11Connection;

// The copies of this program on one X screen. The running copy owns the selection "_WRENFOLD_S<screen>"
// with a window of its own; a new copy asks the server which client owns it (the X-Resource extension names
// that client's pid), takes the selection over, and counts the owner a copy only when that process runs this
// program under this user. A client that owns the selection to pass for a copy is never signalled.
class X11ProgramCopies final : public ProgramCopies {
public:
    // Without `signals` a copy is never asked or forced to quit.
    X11ProgramCopies(X11Connection& connection, Processes& processes, const ProcessSignals* signals);

    std::vector<ProgramCopy> takeOver() override;
    bool isRunning(const ProgramCopy& copy) const override;
    bool askToQuit(const ProgramCopy& copy) override;
    bool forceQuit(const ProgramCopy& copy) override;

private:
    bool signal(const ProgramCopy& copy, int number);

    X11Connection& connection_;
    Processes& processes_;
    const ProcessSignals* signals_;
    xcb_atom_t selection_ = XCB_NONE;
};

} // namespace wrenfold::platform::x11
