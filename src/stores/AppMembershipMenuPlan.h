#pragma once

#include <string_view>
#include <vector>

namespace wrenfold {

// The membership items of an application chip's context menu.
namespace AppMembershipMenuPlan {

struct Item {
    enum class Kind { keep, messaging };
    Kind kind = Kind::keep;
    bool isChecked = false;
    bool operator==(const Item&) const = default;
};

// Keep, then messaging (which Finder does not offer).
std::vector<Item> items(std::string_view bundleID, bool isKept, bool isMessaging);

} // namespace AppMembershipMenuPlan

} // namespace wrenfold
