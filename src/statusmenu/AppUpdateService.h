#pragma once

#include "platform/Lifetime.h"
#include "platform/UpdateFramework.h"

#include <QObject>

#include <optional>
#include <string>

namespace wrenfold {

namespace platform {
class AppActivation;
class Environment;
class Scheduler;
class SystemLog;
} // namespace platform

// The one object in front of the software-update framework: it publishes whether a check can run and which
// update is pending, and keeps scheduled reminders gentle (a version brought to the front once in a run is
// not shown again by a scheduled check; the status menu's row carries the reminder).
class AppUpdateService final : public QObject, public platform::UpdateFrameworkDelegate {
    Q_OBJECT

public:
    struct Services {
        platform::UpdateFramework& framework;
        const platform::Environment& environment;
        platform::SystemLog& log;
        // Brings the application to the front when a scheduled check shows an update.
        std::function<void()> activate;
        // The feed may be moved by the environment only in builds for development.
        bool allowsFeedOverride = false;
    };

    explicit AppUpdateService(Services services);

    bool canCheckForUpdates() const { return canCheckForUpdates_; }
    const std::optional<std::string>& pendingUpdateVersion() const { return pendingUpdateVersion_; }
    bool isPendingUpdateReadyToInstall() const { return isPendingUpdateReadyToInstall_; }
    bool isStarted() const { return started_; }
    // False where the system's packages bring updates: a check then has nothing to look for.
    bool hasUpdateService() const { return services_.framework.hasUpdateService(); }
    bool automaticallyChecks() const { return started_ && services_.framework.automaticallyChecks(); }
    void setAutomaticallyChecks(bool value);
    // Both settings belong to the framework; before start() they read false and are not written.
    bool automaticallyDownloads() const { return started_ && services_.framework.automaticallyDownloads(); }
    void setAutomaticallyDownloads(bool value);
    // Once, at launch.
    void start();
    // The user asked (the status menu's update row); nothing before start().
    void checkForUpdates();

    // ---- platform::UpdateFrameworkDelegate
    std::optional<std::string> feedURL() override;
    std::expected<void, platform::UpdateRefusal> shouldProceed(const std::string& version,
                                                               platform::UpdateCheckKind kind) override;
    std::expected<void, platform::UpdateRefusal> mayPerformCheck(platform::UpdateCheckKind kind) override;
    void willShowUpdate(const std::string& version, bool userInitiated, platform::UpdateStage stage) override;
    void willInstallOnQuit(const std::string& version) override;
    void didFinishUpdateCycle() override;
    void willScheduleCheck(platform::TimeInterval delay) override;
    void userMadeChoice(platform::UpdateChoice choice) override;
    void didNotFindUpdate() override;

Q_SIGNALS:
    void changed();

private:
    void clearPending();
    void setPendingVersion(const std::optional<std::string>& version);
    void setReadyToInstall(bool ready);

    Services services_;
    bool started_ = false;
    bool canCheckForUpdates_ = false;
    std::optional<std::string> pendingUpdateVersion_;
    bool isPendingUpdateReadyToInstall_ = false;
    bool isPendingUpdateDownloaded_ = false;
    std::optional<std::string> announcedVersion_;
    bool showsPreparedUpdateAfterCycle_ = false;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
