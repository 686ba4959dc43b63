#include "platform/x11/X11ProgramCopies.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Seed.h"

#include <csignal>
#include <cstdlib>
#include <string>

namespace wrenfold::platform::x11 {

X11ProgramCopies::X11ProgramCopies(X11Connection& connection, Processes& processes,
                                   const ProcessSignals* signals)
    : connection_(connection), processes_(processes), signals_(signals) {
    const auto name = "_WRENFOLD_S" + std::to_string(connection_.screenNumber());
    auto* c = connection_.xcb();
    auto* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr);
    selection_ = reply ? reply->atom : XCB_NONE;
    std::free(reply);
}

std::vector<ProgramCopy> X11ProgramCopies::takeOver() {
    if (selection_ == XCB_NONE)
        return {};
    auto* c = connection_.xcb();
    auto* owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr);
    const xcb_window_t holder = owner ? owner->owner : XCB_NONE;
    std::free(owner);
    std::vector<ProgramCopy> copies;
    if (holder != XCB_NONE) {
        const auto pid = connection_.clientPids({holder}).front();
        if (pid && signals_ && signals_->runsThisProgram(*pid)) {
            if (const auto process = processes_.identity(*pid); process.startTime)
                copies.push_back({process, readProcess(*pid).executable});
        }
    }
    // The selection's owner is told it lost the selection; this copy holds it from now on.
    xcb_set_selection_owner(c, connection_.ownWindow(), selection_, connection_.lastTime());
    connection_.flush();
    return copies;
}

bool X11ProgramCopies::isRunning(const ProgramCopy& copy) const {
    return processes_.isStillRunning(copy.process);
}

bool X11ProgramCopies::signal(const ProgramCopy& copy, int number) {
    // Proved again: the pid may have passed to another process since it was found.
    return signals_ && signals_->runsThisProgram(copy.process.pid) && signals_->signal(copy.process, number);
}

bool X11ProgramCopies::askToQuit(const ProgramCopy& copy) {
    return signal(copy, SIGTERM);
}

bool X11ProgramCopies::forceQuit(const ProgramCopy& copy) {
    return signal(copy, SIGKILL);
}

} // namespace wrenfold::platform::x11
