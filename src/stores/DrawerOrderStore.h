#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

namespace platform {
class UserDefaults;
}

// The order in which the drawer shows its applications, persisted under "drawerDisplayOrder". It may name
// applications that have left the drawer; ordered() ignores them.
class DrawerOrderStore final : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view kKey = "drawerDisplayOrder";
    // Computes a new order from the current one; the drawer's drop code places dropped applications with it.
    using Reorder = std::function<std::vector<std::string>(const std::vector<std::string>& order)>;

    explicit DrawerOrderStore(platform::UserDefaults& defaults, QObject* parent = nullptr);

    const std::vector<std::string>& order() const { return order_; }

    // The drawer's applications in display order: those the order names first, in its order, then the rest
    // in the drawer's order.
    std::vector<std::string> ordered(const std::vector<std::string>& drawer) const;
    // Adopts ordered(drawer) when it differs from the order.
    void sync(const std::vector<std::string>& drawer);
    // Adopts the order `reorder` makes of the current one when it differs.
    void move(const Reorder& reorder);
    // Moves one application before (or after) another; nothing when either is not in the order.
    void move(const std::string& bundleID, const std::string& target, bool after);

Q_SIGNALS:
    void orderChanged();

private:
    void adopt(std::vector<std::string> order);

    std::vector<std::string> order_;
    platform::UserDefaults& defaults_;
};

} // namespace wrenfold
