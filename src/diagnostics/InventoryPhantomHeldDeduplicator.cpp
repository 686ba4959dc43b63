#include "diagnostics/InventoryPhantomHeldDeduplicator.h"

namespace wrenfold {

bool InventoryPhantomHeldDeduplicator::shouldRecord(std::int32_t pid, const std::string& seatToken,
                                                    const std::string& episodeID, const Reasons& reasons) {
    auto [it, inserted] = reasonsByEpisode_.try_emplace(Key{pid, seatToken, episodeID}, reasons);
    if (inserted) {
        return true;
    }
    if (it->second == reasons) {
        return false;
    }
    it->second = reasons;
    return true;
}

void InventoryPhantomHeldDeduplicator::forget(std::int32_t pid, const std::string& seatToken,
                                              const std::string& episodeID) {
    reasonsByEpisode_.erase(Key{pid, seatToken, episodeID});
}

void InventoryPhantomHeldDeduplicator::forgetProcess(std::int32_t pid) {
    std::erase_if(reasonsByEpisode_, [pid](const auto& entry) { return std::get<0>(entry.first) == pid; });
}

} // namespace wrenfold
