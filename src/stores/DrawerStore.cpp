#include "stores/DrawerStore.h"

#include "platform/UserDefaults.h"
#include "stores/StoredStringList.h"

#include <algorithm>

namespace wrenfold {

DrawerStore::DrawerStore(platform::UserDefaults& defaults, platform::SystemLog& log, QObject* parent)
    : QObject(parent), defaults_(defaults), logger_(log, "drawer-store") {
    const auto stored = storedStringList(defaults_, kKey);
    auto list = stored.value_or(std::vector<std::string>{});
    if (const auto legacy = storedStringList(defaults_, kLegacyKey)) {
        defaults_.remove(kLegacyKey);
        if (!legacy->empty()) {
            for (const auto& bundleID : *legacy) {
                if (!bundleID.empty() && std::ranges::find(list, bundleID) == list.end())
                    list.push_back(bundleID);
            }
            logger_.info("merged {} entries from launchFavoriteBundleIDs into drawerBundleIDs",
                         {platform::pub(std::to_string(legacy->size()))});
        }
    }
    bundleIDs_ = std::move(list);
    if (stored ? *stored != bundleIDs_ : !bundleIDs_.empty())
        save();
}

void DrawerStore::add(const std::string& bundleID) {
    if (bundleID.empty() || std::ranges::find(bundleIDs_, bundleID) != bundleIDs_.end())
        return;
    bundleIDs_.push_back(bundleID);
    Q_EMIT bundleIDsChanged();
    save();
}

void DrawerStore::remove(const std::string& bundleID) {
    if (std::erase(bundleIDs_, bundleID) > 0)
        Q_EMIT bundleIDsChanged();
    save();
}

void DrawerStore::save() {
    storeStringList(defaults_, kKey, bundleIDs_);
}

} // namespace wrenfold
