#pragma once

#include "diagnostics/InventoryLogVocabulary.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace wrenfold {

// Keeps a held phantom seat from writing a line every reconcile: one phantomHeld line per absence episode
// and set of hold reasons. Only the last set per seat and episode is remembered. Main thread only.
class InventoryPhantomHeldDeduplicator {
public:
    using Reasons = std::set<PhantomSeatHoldReason>;

    // True, remembering `reasons`, when the key is new or its last recorded set differs.
    bool shouldRecord(std::int32_t pid, const std::string& seatToken, const std::string& episodeID,
                      const Reasons& reasons);
    void forget(std::int32_t pid, const std::string& seatToken, const std::string& episodeID);
    void forgetProcess(std::int32_t pid);

private:
    using Key = std::tuple<std::int32_t, std::string, std::string>;
    std::map<Key, Reasons> reasonsByEpisode_;
};

} // namespace wrenfold
