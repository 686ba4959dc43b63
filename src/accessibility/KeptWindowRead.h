#pragma once

#include "accessibility/AXWindowReader.h"

#include <cstdint>
#include <optional>

namespace wrenfold {

// One application's last window read, handed back while its Accessibility says nothing that read answers has
// changed since: at rest the frontmost poll would read the same windows twice a second. A platform that
// cannot tell has every read made. Used from one thread.
class KeptWindowRead {
public:
    const AXWindowReadResult& read(const AXWindowReader& reader, platform::Pid pid,
                                   std::optional<platform::TimeInterval> timeout);

private:
    std::optional<std::uint64_t> generation_;
    std::optional<platform::TimeInterval> timeout_;
    AXWindowReadResult read_;
};

} // namespace wrenfold
