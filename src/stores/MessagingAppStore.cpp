#include "stores/MessagingAppStore.h"

#include "platform/DesktopApplicationInfo.h"
#include "platform/DesktopRoles.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "stores/StoredStringList.h"

#include <algorithm>
#include <utility>

namespace wrenfold {

MessagingAppStore::MessagingAppStore(platform::UserDefaults& defaults, const platform::Workspace& workspace,
                                     QObject* parent)
    : QObject(parent), defaults_(defaults), workspace_(workspace) {
    if (hasStoredObject(defaults_, kKey)) {
        bundleIDs_ = storedStringList(defaults_, kKey).value_or(std::vector<std::string>{});
    } else {
        bundleIDs_ = storedStringList(defaults_, kLegacyKey).value_or(std::vector<std::string>{});
        save();
    }
    if (hasStoredObject(defaults_, kOptOutKey)) {
        const auto list = storedStringList(defaults_, kOptOutKey).value_or(std::vector<std::string>{});
        optOutIDs_ = {list.begin(), list.end()};
    } else {
        const auto list = storedStringList(defaults_, kLegacyOptOutKey).value_or(std::vector<std::string>{});
        optOutIDs_ = {list.begin(), list.end()};
        saveOptOuts();
    }
}

const std::set<std::string, std::less<>>& MessagingAppStore::knownMessagingBundleIDs() {
    return platform::desktopRoles().messagingApplications;
}

bool MessagingAppStore::add(const std::string& bundleID) {
    if (bundleID.empty())
        return false;
    if (optOutIDs_.erase(bundleID) > 0)
        saveOptOuts();
    if (std::ranges::find(bundleIDs_, bundleID) != bundleIDs_.end())
        return false;
    bundleIDs_.push_back(bundleID);
    Q_EMIT bundleIDsChanged();
    save();
    return true;
}

void MessagingAppStore::remove(const std::string& bundleID) {
    if (std::erase(bundleIDs_, bundleID) > 0)
        Q_EMIT bundleIDsChanged();
    optOutIDs_.insert(bundleID);
    save();
    saveOptOuts();
}

void MessagingAppStore::move(const std::string& bundleID, const std::string& target, bool after) {
    auto moved = movedNextTo(bundleIDs_, bundleID, target, after);
    if (!moved || *moved == bundleIDs_)
        return;
    bundleIDs_ = std::move(*moved);
    Q_EMIT bundleIDsChanged();
    save();
}

std::vector<std::string> MessagingAppStore::registrable(const std::set<std::string>& running) {
    std::vector<std::string> candidates;
    for (const auto& bundleID : running) {
        if (bundleID.empty() || optOutIDs_.contains(bundleID) ||
            std::ranges::find(bundleIDs_, bundleID) != bundleIDs_.end()) {
            continue;
        }
        if (knownMessagingBundleIDs().contains(bundleID) || isMessagingCandidate(bundleID))
            candidates.push_back(bundleID);
    }
    return candidates;
}

std::vector<std::string> MessagingAppStore::autoRegister(const std::set<std::string>& running,
                                                         const std::set<std::string>& admitted) {
    std::vector<std::string> registered;
    for (auto& bundleID : registrable(running)) {
        if (admitted.contains(bundleID)) {
            bundleIDs_.push_back(bundleID);
            registered.push_back(std::move(bundleID));
        }
    }
    if (!registered.empty()) {
        Q_EMIT bundleIDsChanged();
        save();
    }
    return registered;
}

bool MessagingAppStore::isMessagingCandidate(const std::string& bundleID) {
    if (const auto cached = categoryCache_.find(bundleID); cached != categoryCache_.end())
        return cached->second;
    const bool candidate = [&] {
        const auto url = workspace_.urlForApplication(bundleID);
        const auto info = url ? workspace_.infoDictionary(*url) : std::nullopt;
        if (!info || info->empty())
            return false;
        const auto category = info->find(platform::kApplicationCategoryKey);
        if (category == info->end())
            return false;
        const auto* text = category->second.getIf<std::string>();
        return text && *text == platform::kSocialNetworkingCategory;
    }();
    categoryCache_.emplace(bundleID, candidate);
    return candidate;
}

bool MessagingAppStore::isMessagingApp(const std::string& bundleID) {
    if (bundleID.empty())
        return false;
    if (std::ranges::find(bundleIDs_, bundleID) != bundleIDs_.end() ||
        knownMessagingBundleIDs().contains(bundleID))
        return true;
    return isMessagingCandidate(bundleID);
}

void MessagingAppStore::save() {
    storeStringList(defaults_, kKey, bundleIDs_);
}

void MessagingAppStore::saveOptOuts() {
    storeStringList(defaults_, kOptOutKey, {optOutIDs_.begin(), optOutIDs_.end()});
}

} // namespace wrenfold
