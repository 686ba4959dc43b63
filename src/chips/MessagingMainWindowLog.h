#pragma once

#include "platform/SystemLog.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

class AppNameRegistry;
struct StripItem;

// Records which window a messaging application's chip acts on, once per change of the choice: the same
// windows (ids, titles, order) and the same main window log nothing new. Safe from any thread.
class MessagingMainWindowLog {
public:
    MessagingMainWindowLog(platform::SystemLog& log, AppNameRegistry& names);

    void record(const std::string& bundleID, const std::vector<StripItem>& windows,
                const std::optional<std::string>& mainWindowID);

private:
    platform::Logger logger_;
    AppNameRegistry& names_;
    std::mutex mutex_;
    std::map<std::string, std::string> lastSignatureByBundleID_;
};

} // namespace wrenfold
