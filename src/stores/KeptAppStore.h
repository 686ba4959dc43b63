#pragma once

#include "platform/SystemLog.h"
#include "stores/InstallLineage.h"

#include <QObject>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

namespace platform {
class UserDefaults;
class Workspace;
} // namespace platform

// The applications kept on the strip, in strip order, persisted under "keptAppBundleIDsV3". Every entry is
// trimmed, non-empty and unique. Build it after the drawer and messaging stores: its one-time migration
// reads their lists as they have migrated them.
class KeptAppStore final : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view kKey = "keptAppBundleIDsV3";
    static constexpr std::string_view kFinderSeededKey = "keptAppFinderSeededV1";

    KeptAppStore(platform::UserDefaults& defaults, platform::SystemLog& log, QObject* parent = nullptr);

    const std::vector<std::string>& bundleIDs() const { return bundleIDs_; }

    bool contains(std::string_view bundleID) const;
    // Appends a new, normalisable identifier and saves.
    void add(std::string_view bundleID);
    // Removes every occurrence and saves when something went.
    void remove(std::string_view bundleID);
    // On a pristine install, keeps the system's applications launcher when it is installed.
    void seedAppsLauncherOnFreshInstall(InstallLineage lineage, const platform::Workspace& workspace);

    // The identifier trimmed of white space and newlines; none when nothing is left.
    static std::optional<std::string> normalizedBundleID(std::string_view bundleID);
    // Normalised, empty ones dropped, first occurrences kept in order.
    static std::vector<std::string> normalizedBundleIDs(const std::vector<std::string>& bundleIDs);
    // The messaging list the migration folds in: "messagingBundleIDsV2" when stored, else the older key.
    static std::vector<std::string> legacyMessagingBundleIDs(const platform::UserDefaults& defaults);

Q_SIGNALS:
    void bundleIDsChanged();

private:
    void seedFinderOnce();
    void publish(std::vector<std::string> bundleIDs);
    void save();

    std::vector<std::string> bundleIDs_;
    platform::UserDefaults& defaults_;
    platform::Logger logger_;
};

} // namespace wrenfold
