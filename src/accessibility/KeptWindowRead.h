#pragma once

#include "accessibility/AXWindowReader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace wrenfold {

// A window read handed on by pointer: a read kept and handed back again is the very same read, which those
// who judged it can tell without comparing its windows.
using SharedWindowRead = std::shared_ptr<const AXWindowReadResult>;

// One application's last window read, handed back while its Accessibility says nothing that read answers has
// changed since: at rest the frontmost poll would read the same windows twice a second. After a change, where
// the platform names the windows whose answers moved, only those are read again: every other listed window's
// record is carried over from the last read, so a change to one window of thousands costs a read of that one
// and of the list. A platform that cannot tell has every read made; a read made again that answers the same
// is handed back as the kept one. Used from one thread.
class KeptWindowRead {
public:
    SharedWindowRead read(const AXWindowReader& reader, platform::Pid pid,
                          std::optional<platform::TimeInterval> timeout);

    // Where each window of `read` came from, when it is the last read this made and it was made from the one
    // before it: the place in `previous` of the record it carried over unchanged (focus aside), or nothing
    // for one read anew. Nothing for any other read. Those who judged the previous read judge again only the
    // windows read anew.
    struct Lineage {
        // Not kept alive here: only told apart from other reads.
        std::weak_ptr<const AXWindowReadResult> previous;
        std::vector<std::optional<std::size_t>> carried;
    };
    const Lineage* lineageOf(const SharedWindowRead& read) const;

private:
    // The listed windows' records: those the platform says did not change since the kept read are taken from
    // it; nothing when every window is to be read.
    std::optional<AXWindowReadResult> carryOver(const AXWindowReader& reader, platform::Pid pid,
                                                std::optional<platform::TimeInterval> timeout,
                                                std::vector<std::optional<std::size_t>>& carried) const;

    std::optional<std::uint64_t> generation_;
    std::optional<platform::TimeInterval> timeout_;
    SharedWindowRead read_;
    std::optional<Lineage> lineage_;
};

} // namespace wrenfold
