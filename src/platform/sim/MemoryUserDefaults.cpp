#include "platform/sim/MemoryUserDefaults.h"

namespace wrenfold::platform {

std::optional<PropertyDictionary> MemoryUserDefaults::loadDomain(std::string_view name) const {
    if (auto it = storage_.find(name); it != storage_.end())
        return it->second;
    return std::nullopt;
}

void MemoryUserDefaults::storeDomain(std::string_view name, DomainChange,
                                     std::optional<PropertyDictionary>& values) {
    if (values) {
        storage_.insert_or_assign(std::string(name), *values);
    } else if (auto it = storage_.find(name); it != storage_.end()) {
        storage_.erase(it);
    }
}

} // namespace wrenfold::platform
