#include "stores/DrawerOrderStore.h"

#include "stores/StoredStringList.h"

#include <set>

namespace wrenfold {

DrawerOrderStore::DrawerOrderStore(platform::UserDefaults& defaults, QObject* parent)
    : QObject(parent), order_(storedStringList(defaults, kKey).value_or(std::vector<std::string>{})),
      defaults_(defaults) {}

std::vector<std::string> DrawerOrderStore::ordered(const std::vector<std::string>& drawer) const {
    const std::set<std::string> present(drawer.begin(), drawer.end());
    std::vector<std::string> result;
    std::set<std::string> head;
    for (const auto& bundleID : order_) {
        if (present.contains(bundleID)) {
            result.push_back(bundleID);
            head.insert(bundleID);
        }
    }
    for (const auto& bundleID : drawer) {
        if (!head.contains(bundleID))
            result.push_back(bundleID);
    }
    return result;
}

void DrawerOrderStore::sync(const std::vector<std::string>& drawer) {
    adopt(ordered(drawer));
}

void DrawerOrderStore::move(const Reorder& reorder) {
    adopt(reorder(order_));
}

void DrawerOrderStore::move(const std::string& bundleID, const std::string& target, bool after) {
    if (auto moved = movedNextTo(order_, bundleID, target, after))
        adopt(std::move(*moved));
}

void DrawerOrderStore::adopt(std::vector<std::string> order) {
    if (order == order_)
        return;
    order_ = std::move(order);
    Q_EMIT orderChanged();
    storeStringList(defaults_, kKey, order_);
}

} // namespace wrenfold
