#pragma once

#include "platform/UpdateFramework.h"

namespace wrenfold::platform {

// This platform has no update feed of its own: the system's packages bring updates, and every check finds
// nothing.
class NoUpdatesFramework final : public UpdateFramework {
public:
    void start(UpdateFrameworkDelegate& delegate) override { delegate_ = &delegate; }
    bool canCheckForUpdates() const override { return delegate_ != nullptr; }
    void observeCanCheck(std::function<void(bool)>) override {}
    bool automaticallyChecks() const override { return false; }
    void setAutomaticallyChecks(bool) override {}
    bool automaticallyDownloads() const override { return false; }
    void setAutomaticallyDownloads(bool) override {}
    void checkForUpdates() override {
        if (delegate_)
            delegate_->didNotFindUpdate();
    }
    void checkInBackground() override { checkForUpdates(); }
    bool hasUpdateService() const override { return false; }

private:
    UpdateFrameworkDelegate* delegate_ = nullptr;
};

} // namespace wrenfold::platform
