#include "runtime/LaterWindowActions.h"

namespace wrenfold {

std::uint64_t LaterWindowActions::send(const std::string& windowID) {
    std::lock_guard lock(mutex_);
    auto& sent = sentByWindowID_[windowID];
    ++sent.out;
    return sent.latestSerial = ++lastSerial_;
}

bool LaterWindowActions::supersedes(const std::string& windowID, std::uint64_t serial) const {
    std::lock_guard lock(mutex_);
    const auto sent = sentByWindowID_.find(windowID);
    return sent != sentByWindowID_.end() && sent->second.latestSerial > serial;
}

void LaterWindowActions::finish(const std::string& windowID) {
    std::lock_guard lock(mutex_);
    if (const auto sent = sentByWindowID_.find(windowID);
        sent != sentByWindowID_.end() && --sent->second.out == 0)
        sentByWindowID_.erase(sent);
}

} // namespace wrenfold
