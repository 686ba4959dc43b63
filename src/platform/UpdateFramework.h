#pragma once

#include "platform/Time.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

namespace wrenfold::platform {

enum class UpdateCheckKind { userInitiated, background, informationOnly };
enum class UpdateStage { notDownloaded, downloaded, installing };
enum class UpdateChoice { skip, install, dismiss };

// A step refused by the delegate: code 1 or 2 of the domain "com.ostrel.wrenfold.v2.update".
struct UpdateRefusal {
    int code = 0;
    std::string description;
    bool operator==(const UpdateRefusal&) const = default;
};

// What the software-update framework asks and tells its delegate, on the main thread.
class UpdateFrameworkDelegate {
public:
    virtual ~UpdateFrameworkDelegate() = default;
    // The feed to read; nothing for the configured one.
    virtual std::optional<std::string> feedURL() = 0;
    virtual std::expected<void, UpdateRefusal> shouldProceed(const std::string& version,
                                                             UpdateCheckKind kind) = 0;
    virtual std::expected<void, UpdateRefusal> mayPerformCheck(UpdateCheckKind kind) = 0;
    virtual void willShowUpdate(const std::string& version, bool userInitiated, UpdateStage stage) = 0;
    virtual void willInstallOnQuit(const std::string& version) = 0;
    virtual void didFinishUpdateCycle() = 0;
    virtual void willScheduleCheck(TimeInterval delay) = 0;
    virtual void userMadeChoice(UpdateChoice choice) = 0;
    virtual void didNotFindUpdate() = 0;
};

// The software-update framework: finds, downloads (accepting only updates whose signature checks out), shows
// and installs updates on its own schedule.
class UpdateFramework {
public:
    virtual ~UpdateFramework() = default;
    // Starts the updater with its delegate (kept by reference until the framework goes).
    virtual void start(UpdateFrameworkDelegate& delegate) = 0;
    virtual bool canCheckForUpdates() const = 0;
    // Calls `handler` with every new value of canCheckForUpdates().
    virtual void observeCanCheck(std::function<void(bool)> handler) = 0;
    virtual bool automaticallyChecks() const = 0;
    virtual void setAutomaticallyChecks(bool value) = 0;
    virtual bool automaticallyDownloads() const = 0;
    virtual void setAutomaticallyDownloads(bool value) = 0;
    // The user asked: shows the framework's own interface (also for an update already downloaded).
    virtual void checkForUpdates() = 0;
    virtual void checkInBackground() = 0;
    // Whether updates come from a service of this program at all; where the system's packages bring them,
    // a check has nothing to ask.
    virtual bool hasUpdateService() const { return true; }
};

} // namespace wrenfold::platform
