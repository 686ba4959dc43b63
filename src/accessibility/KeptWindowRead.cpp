#include "accessibility/KeptWindowRead.h"

namespace wrenfold {

SharedWindowRead KeptWindowRead::read(const AXWindowReader& reader, platform::Pid pid,
                                      std::optional<platform::TimeInterval> timeout) {
    // Asked before the read: a change while it runs moves the generation past the one kept, so the next read
    // is made anew.
    const auto generation = reader.accessibility().windowsGeneration(pid);
    if (read_ && generation && generation == generation_ && timeout == timeout_)
        return read_;
    read_ = std::make_shared<const AXWindowReadResult>(reader.readWindows(pid, timeout));
    generation_ = generation;
    timeout_ = timeout;
    return read_;
}

} // namespace wrenfold
