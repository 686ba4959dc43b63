#pragma once

#include "platform/Lifetime.h"
#include "platform/LoginItems.h"

#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace wrenfold {

namespace platform {
class DispatchQueue;
class DispatchQueues;
class Scheduler;
} // namespace platform

using LaunchAtLoginState = platform::LoginItemStatus;
using LaunchAtLoginError = platform::LoginItemError;

std::string describe(LaunchAtLoginError error);

// How the status menu shows a state of Open at Login.
struct LaunchAtLoginMenuItem {
    std::string title;
    bool isEnabled = true;
    bool isOn = false;
    bool showsLoginItemsSettings = false;
    bool operator==(const LaunchAtLoginMenuItem&) const = default;
};
LaunchAtLoginMenuItem launchAtLoginMenuItem(LaunchAtLoginState state);

// Reads Open at Login on its own queue (the read may block) and switches it on the main thread.
class LaunchAtLoginService {
public:
    LaunchAtLoginService(platform::LoginItems& backend, platform::DispatchQueues& queues,
                         platform::Scheduler& scheduler);

    void currentState(std::function<void(LaunchAtLoginState)> completion);
    std::expected<void, LaunchAtLoginError> setEnabled(bool enabled) { return backend_.setEnabled(enabled); }
    bool openLoginItemsSettings() { return backend_.openSettings(); }

private:
    platform::LoginItems& backend_;
    std::shared_ptr<platform::DispatchQueue> readerQueue_;
    platform::Scheduler& scheduler_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
