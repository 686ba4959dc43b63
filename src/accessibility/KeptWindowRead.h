#pragma once

#include "accessibility/AXWindowReader.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace wrenfold {

// A window read handed on by pointer: a read kept and handed back again is the very same read, which those
// who judged it can tell without comparing its windows.
using SharedWindowRead = std::shared_ptr<const AXWindowReadResult>;

// One application's last window read, handed back while its Accessibility says nothing that read answers has
// changed since: at rest the frontmost poll would read the same windows twice a second. A platform that
// cannot tell has every read made; a read made again that answers the same is handed back as the kept one.
// Used from one thread.
class KeptWindowRead {
public:
    SharedWindowRead read(const AXWindowReader& reader, platform::Pid pid,
                          std::optional<platform::TimeInterval> timeout);

private:
    std::optional<std::uint64_t> generation_;
    std::optional<platform::TimeInterval> timeout_;
    SharedWindowRead read_;
};

} // namespace wrenfold
