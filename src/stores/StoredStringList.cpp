#include "stores/StoredStringList.h"

#include "platform/UserDefaults.h"

#include <algorithm>

namespace wrenfold {

std::optional<std::vector<std::string>> storedStringList(const platform::UserDefaults& defaults,
                                                         std::string_view key) {
    const auto array = defaults.arrayForKey(key);
    if (!array)
        return std::nullopt;
    std::vector<std::string> list;
    list.reserve(array->size());
    for (const auto& value : *array) {
        const auto* text = value.getIf<std::string>();
        if (!text)
            return std::nullopt;
        list.push_back(*text);
    }
    return list;
}

void storeStringList(platform::UserDefaults& defaults, std::string_view key,
                     const std::vector<std::string>& list) {
    platform::PropertyArray array(list.begin(), list.end());
    defaults.set(key, std::move(array));
}

bool hasStoredObject(const platform::UserDefaults& defaults, std::string_view key) {
    return defaults.object(key).has_value();
}

std::optional<std::vector<std::string>> movedNextTo(const std::vector<std::string>& list,
                                                    const std::string& item, const std::string& target,
                                                    bool after) {
    if (item == target)
        return std::nullopt;
    auto moved = list;
    const auto from = std::ranges::find(moved, item);
    if (from == moved.end())
        return std::nullopt;
    moved.erase(from);
    const auto to = std::ranges::find(moved, target);
    if (to == moved.end())
        return std::nullopt;
    moved.insert(after ? std::next(to) : to, item);
    return moved;
}

} // namespace wrenfold
