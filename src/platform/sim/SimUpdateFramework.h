#pragma once

#include "platform/UpdateFramework.h"

#include <optional>
#include <string>
#include <vector>

namespace wrenfold::platform {

// A scripted update framework: the test publishes an update and runs checks; the framework asks its delegate
// as the real one does and refuses updates whose signature does not check out.
class SimUpdateFramework final : public UpdateFramework {
public:
    struct Update {
        std::string version;
        bool validSignature = true;
    };

    void start(UpdateFrameworkDelegate& delegate) override;
    bool canCheckForUpdates() const override { return canCheck_; }
    void observeCanCheck(std::function<void(bool)> handler) override {
        canCheckHandler_ = std::move(handler);
    }
    bool automaticallyChecks() const override { return automaticallyChecks_; }
    void setAutomaticallyChecks(bool value) override { automaticallyChecks_ = value; }
    bool automaticallyDownloads() const override { return automaticallyDownloads_; }
    void setAutomaticallyDownloads(bool value) override { automaticallyDownloads_ = value; }
    void checkForUpdates() override { runCheck(UpdateCheckKind::userInitiated); }
    void checkInBackground() override { runCheck(UpdateCheckKind::background); }
    bool hasUpdateService() const override { return hasService; }

    void publish(std::optional<Update> update) { feed_ = std::move(update); }
    void setCanCheck(bool value);
    // One check: asks may-perform and should-proceed, then shows the update (downloaded when automatic
    // downloads are on, prepared to install on quit after that) and ends the cycle.
    void runCheck(UpdateCheckKind kind);
    // The user answers the shown update.
    void choose(UpdateChoice choice);

    // False: a framework that stands for the system's packages.
    bool hasService = true;

    bool isStarted() const { return delegate_ != nullptr; }
    // What happened, in order: "refused 1", "shown 2.0", "prepared 2.0", "none", "rejected signature 2.0" …
    const std::vector<std::string>& events() const { return events_; }

private:
    UpdateFrameworkDelegate* delegate_ = nullptr;
    std::optional<Update> feed_;
    // The version downloaded and prepared to install on quit.
    std::optional<std::string> prepared_;
    bool canCheck_ = true;
    bool automaticallyChecks_ = true;
    bool automaticallyDownloads_ = false;
    std::function<void(bool)> canCheckHandler_;
    std::vector<std::string> events_;
};

} // namespace wrenfold::platform
