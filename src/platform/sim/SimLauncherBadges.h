#pragma once

#include "platform/LauncherBadges.h"

#include <mutex>

namespace wrenfold::platform {

// Launcher badges a test or scenario sets by desktop-file id.
class SimLauncherBadges final : public LauncherBadges {
public:
    std::map<std::string, std::string> badges() const override {
        std::scoped_lock lock(mutex_);
        return badges_;
    }
    void set(const std::string& applicationId, const LauncherEntryState& state) {
        std::scoped_lock lock(mutex_);
        if (auto text = launcherBadgeText(state))
            badges_.insert_or_assign(applicationId, std::move(*text));
        else
            badges_.erase(applicationId);
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> badges_;
};

} // namespace wrenfold::platform
