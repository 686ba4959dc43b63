#include "statusmenu/AppUpdateService.h"

#include "model/EnvironmentSwitch.h"
#include "platform/SystemLog.h"

#include <cmath>

namespace wrenfold {

AppUpdateService::AppUpdateService(Services services) : services_(std::move(services)) {}

void AppUpdateService::start() {
    if (started_)
        return;
    started_ = true;
    services_.framework.start(*this);
    canCheckForUpdates_ = services_.framework.canCheckForUpdates();
    Q_EMIT changed();
    services_.framework.observeCanCheck(lifetime_.token().guard([this](bool canCheck) {
        if (canCheck == canCheckForUpdates_)
            return;
        canCheckForUpdates_ = canCheck;
        Q_EMIT changed();
    }));
}

void AppUpdateService::setAutomaticallyChecks(bool value) {
    if (started_)
        services_.framework.setAutomaticallyChecks(value);
}

void AppUpdateService::setAutomaticallyDownloads(bool value) {
    if (started_)
        services_.framework.setAutomaticallyDownloads(value);
}

void AppUpdateService::checkForUpdates() {
    if (started_)
        services_.framework.checkForUpdates();
}

std::optional<std::string> AppUpdateService::feedURL() {
    const auto feed = stringValue(EnvironmentSwitch::updateFeedUrl, services_.environment);
    if (!feed)
        return std::nullopt;
    platform::Logger log(services_.log, "update");
    // A feed from the environment decides what code gets installed: only development builds take it, and
    // only over HTTPS.
    if (!services_.allowsFeedOverride) {
        log.error("update feed from the environment ignored in this build");
        return std::nullopt;
    }
    if (!feed->starts_with("https://")) {
        log.error("update feed from the environment ignored: not HTTPS");
        return std::nullopt;
    }
    return feed;
}

std::expected<void, platform::UpdateRefusal> AppUpdateService::shouldProceed(const std::string& version,
                                                                             platform::UpdateCheckKind kind) {
    if (kind == platform::UpdateCheckKind::userInitiated || announcedVersion_ != version)
        return {};
    setPendingVersion(version);
    return std::unexpected(platform::UpdateRefusal{
        1, "Update " + version +
               " was already announced in this run; the menu-bar badge carries the reminder."});
}

std::expected<void, platform::UpdateRefusal>
AppUpdateService::mayPerformCheck(platform::UpdateCheckKind kind) {
    if (isPendingUpdateDownloaded_ && kind != platform::UpdateCheckKind::userInitiated &&
        pendingUpdateVersion_ && announcedVersion_ && *pendingUpdateVersion_ == *announcedVersion_)
        return std::unexpected(platform::UpdateRefusal{
            2, "Update " + *pendingUpdateVersion_ +
                   " is downloaded and was already shown; the menu row brings it back."});
    return {};
}

void AppUpdateService::willShowUpdate(const std::string& version, bool userInitiated,
                                      platform::UpdateStage stage) {
    setPendingVersion(version);
    if (stage != platform::UpdateStage::notDownloaded)
        isPendingUpdateDownloaded_ = true;
    if (stage == platform::UpdateStage::installing)
        setReadyToInstall(true);
    showsPreparedUpdateAfterCycle_ = false;
    if (!userInitiated && announcedVersion_ != version) {
        announcedVersion_ = version;
        if (services_.activate)
            services_.activate();
    }
}

void AppUpdateService::willInstallOnQuit(const std::string& version) {
    platform::Logger(services_.log, "update")
        .info("update {} downloaded; installs on quit", {platform::pub(version)});
    setPendingVersion(version);
    isPendingUpdateDownloaded_ = true;
    setReadyToInstall(true);
    if (announcedVersion_ != version)
        showsPreparedUpdateAfterCycle_ = true;
}

void AppUpdateService::didFinishUpdateCycle() {
    if (!std::exchange(showsPreparedUpdateAfterCycle_, false))
        return;
    if (services_.framework.automaticallyChecks())
        services_.framework.checkInBackground();
}

void AppUpdateService::willScheduleCheck(platform::TimeInterval delay) {
    platform::Logger(services_.log, "update")
        .info("next scheduled update check in {}s",
              {platform::pub(std::to_string(static_cast<long long>(std::trunc(delay))))});
}

void AppUpdateService::userMadeChoice(platform::UpdateChoice choice) {
    if (choice != platform::UpdateChoice::dismiss)
        clearPending();
}

void AppUpdateService::didNotFindUpdate() {
    clearPending();
}

void AppUpdateService::clearPending() {
    isPendingUpdateDownloaded_ = false;
    setReadyToInstall(false);
    setPendingVersion(std::nullopt);
}

void AppUpdateService::setPendingVersion(const std::optional<std::string>& version) {
    if (pendingUpdateVersion_ == version)
        return;
    pendingUpdateVersion_ = version;
    Q_EMIT changed();
}

void AppUpdateService::setReadyToInstall(bool ready) {
    if (isPendingUpdateReadyToInstall_ == ready)
        return;
    isPendingUpdateReadyToInstall_ = ready;
    Q_EMIT changed();
}

} // namespace wrenfold
