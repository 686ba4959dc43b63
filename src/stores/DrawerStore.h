#pragma once

#include "platform/SystemLog.h"

#include <QObject>

#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

namespace platform {
class UserDefaults;
}

// The drawer's applications in the order they were added, persisted under "drawerBundleIDs". Entries are
// kept as given (not trimmed); the store never adds an empty one or a second copy.
class DrawerStore final : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view kKey = "drawerBundleIDs";
    static constexpr std::string_view kLegacyKey = "launchFavoriteBundleIDs";

    // Loads the list and merges (then removes) the older drawer key once.
    DrawerStore(platform::UserDefaults& defaults, platform::SystemLog& log, QObject* parent = nullptr);

    const std::vector<std::string>& bundleIDs() const { return bundleIDs_; }

    void add(const std::string& bundleID);
    // Removes every occurrence; saves also when nothing was listed.
    void remove(const std::string& bundleID);

Q_SIGNALS:
    void bundleIDsChanged();

private:
    void save();

    std::vector<std::string> bundleIDs_;
    platform::UserDefaults& defaults_;
    platform::Logger logger_;
};

} // namespace wrenfold
