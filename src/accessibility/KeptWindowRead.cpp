#include "accessibility/KeptWindowRead.h"

#include <utility>

namespace wrenfold {

SharedWindowRead KeptWindowRead::read(const AXWindowReader& reader, platform::Pid pid,
                                      std::optional<platform::TimeInterval> timeout) {
    // Asked before the read: a change while it runs moves the generation past the one kept, so the next read
    // is made anew.
    const auto generation = reader.accessibility().windowsGeneration(pid);
    if (read_ && generation && generation == generation_ && timeout == timeout_)
        return read_;
    auto fresh = reader.readWindows(pid, timeout);
    // The generation moves for every application's change: a fresh read that answers what the kept one did is
    // handed back as the kept one, so that what was judged of it (the eligible windows, the settled round) is
    // not judged again for each application after a change elsewhere.
    if (!read_ || *read_ != fresh)
        read_ = std::make_shared<const AXWindowReadResult>(std::move(fresh));
    generation_ = generation;
    timeout_ = timeout;
    return read_;
}

} // namespace wrenfold
