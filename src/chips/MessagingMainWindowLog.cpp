#include "chips/MessagingMainWindowLog.h"

#include "model/AppNameRegistry.h"
#include "model/StripItem.h"

namespace wrenfold {

namespace {

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        text += (i == 0 ? "" : std::string(separator)) + parts[i];
    }
    return text;
}

} // namespace

MessagingMainWindowLog::MessagingMainWindowLog(platform::SystemLog& log, AppNameRegistry& names)
    : logger_(log, "MessagingZone"), names_(names) {}

void MessagingMainWindowLog::record(const std::string& bundleID, const std::vector<StripItem>& windows,
                                    const std::optional<std::string>& mainWindowID) {
    std::vector<std::string> descriptions;
    for (const StripItem& window : windows) {
        descriptions.push_back(window.id.str() + ":" + (window.title.empty() ? "<empty>" : window.title));
    }
    const std::string main = mainWindowID.value_or("none");
    const std::string signature = joined(descriptions, "|") + "\u2192" + main;
    {
        const std::scoped_lock lock(mutex_);
        auto& last = lastSignatureByBundleID_[bundleID];
        if (last == signature) {
            return;
        }
        last = signature;
    }
    const auto names = names_.names(bundleID); // a set: already ascending
    // The descriptions carry window titles, which stay private.
    logger_.notice("[msgmain] bid={} windows=[{}] known=[{}] main={}",
                   {platform::pub(bundleID), platform::priv(joined(descriptions, ", ")),
                    platform::pub(joined({names.begin(), names.end()}, ", ")), platform::pub(main)});
}

} // namespace wrenfold
