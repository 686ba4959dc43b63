#include "stores/KeptAppStore.h"

#include "model/UnicodeText.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "stores/StoredStringList.h"

#include <algorithm>
#include <set>

namespace wrenfold {

KeptAppStore::KeptAppStore(platform::UserDefaults& defaults, platform::SystemLog& log, QObject* parent)
    : QObject(parent), defaults_(defaults), logger_(log, "kept-app-store") {
    if (hasStoredObject(defaults_, kKey)) {
        const auto stored = storedStringList(defaults_, kKey).value_or(std::vector<std::string>{});
        bundleIDs_ = normalizedBundleIDs(stored);
        if (bundleIDs_ != stored)
            save();
        seedFinderOnce();
        return;
    }
    auto source = [&] {
        if (hasStoredObject(defaults_, "keptAppBundleIDsV2"))
            return storedStringList(defaults_, "keptAppBundleIDsV2").value_or(std::vector<std::string>{});
        std::vector<std::string> oldest;
        for (const auto key : {"keptAppBundleIDs", "pinnedAppBundleIDs", "drawerBundleIDs"}) {
            const auto list = storedStringList(defaults_, key).value_or(std::vector<std::string>{});
            oldest.insert(oldest.end(), list.begin(), list.end());
        }
        return oldest;
    }();
    const auto messaging = legacyMessagingBundleIDs(defaults_);
    source.insert(source.end(), messaging.begin(), messaging.end());
    bundleIDs_ = normalizedBundleIDs(source);
    save();
    seedFinderOnce();
    logger_.info("initialized keptAppBundleIDsV3 with {} entries",
                 {platform::pub(std::to_string(bundleIDs_.size()))});
}

std::optional<std::string> KeptAppStore::normalizedBundleID(std::string_view bundleID) {
    auto trimmed = unicodetext::toUtf8(unicodetext::trimmed(unicodetext::fromUtf8(bundleID)));
    if (trimmed.empty())
        return std::nullopt;
    return trimmed;
}

std::vector<std::string> KeptAppStore::normalizedBundleIDs(const std::vector<std::string>& bundleIDs) {
    std::vector<std::string> result;
    std::set<std::string> seen;
    for (const auto& bundleID : bundleIDs) {
        auto normalized = normalizedBundleID(bundleID);
        if (normalized && seen.insert(*normalized).second)
            result.push_back(std::move(*normalized));
    }
    return result;
}

std::vector<std::string> KeptAppStore::legacyMessagingBundleIDs(const platform::UserDefaults& defaults) {
    const std::string_view key =
        hasStoredObject(defaults, "messagingBundleIDsV2") ? "messagingBundleIDsV2" : "messagingBundleIDs";
    return storedStringList(defaults, key).value_or(std::vector<std::string>{});
}

bool KeptAppStore::contains(std::string_view bundleID) const {
    const auto normalized = normalizedBundleID(bundleID);
    return normalized && std::ranges::find(bundleIDs_, *normalized) != bundleIDs_.end();
}

void KeptAppStore::add(std::string_view bundleID) {
    auto normalized = normalizedBundleID(bundleID);
    if (!normalized || contains(*normalized))
        return;
    auto next = bundleIDs_;
    next.push_back(std::move(*normalized));
    publish(std::move(next));
    save();
}

void KeptAppStore::remove(std::string_view bundleID) {
    const auto normalized = normalizedBundleID(bundleID);
    if (!normalized)
        return;
    auto next = bundleIDs_;
    if (std::erase(next, *normalized) == 0)
        return;
    publish(std::move(next));
    save();
}

void KeptAppStore::seedFinderOnce() {
    // A desktop without a file manager has nothing to seed, until it has one.
    if (defaults_.boolForKey(kFinderSeededKey) || platform::fileManagerBundleIdentifier().empty())
        return;
    // Marked first, so that the seeding never repeats, also when the user later removes Finder.
    defaults_.set(kFinderSeededKey, true);
    if (contains(platform::fileManagerBundleIdentifier()))
        return;
    add(platform::fileManagerBundleIdentifier());
    logger_.info("seeded Finder into keptAppBundleIDsV3 (one-shot)");
}

void KeptAppStore::seedAppsLauncherOnFreshInstall(InstallLineage lineage,
                                                  const platform::Workspace& workspace) {
    if (lineage == InstallLineage::priorUse ||
        !workspace.urlForApplication(platform::kAppsLauncherBundleIdentifier))
        return;
    add(platform::kAppsLauncherBundleIdentifier);
    logger_.info("seeded {} into keptAppBundleIDsV3 (fresh install)",
                 {platform::pub(std::string(platform::kAppsLauncherBundleIdentifier))});
}

void KeptAppStore::publish(std::vector<std::string> bundleIDs) {
    if (bundleIDs == bundleIDs_)
        return;
    bundleIDs_ = std::move(bundleIDs);
    Q_EMIT bundleIDsChanged();
}

void KeptAppStore::save() {
    storeStringList(defaults_, kKey, bundleIDs_);
}

} // namespace wrenfold
