#include "platform/Environment.h"

namespace wrenfold::platform {

std::optional<std::string> Environment::value(std::string_view name) const {
    std::lock_guard lock(mutex_);
    if (auto it = variables_.find(name); it != variables_.end()) {
        return it->second;
    }
    return std::nullopt;
}

Environment::Variables Environment::variables() const {
    std::lock_guard lock(mutex_);
    return variables_;
}

void Environment::set(std::string_view name, std::string value) {
    std::lock_guard lock(mutex_);
    variables_.insert_or_assign(std::string(name), std::move(value));
}

void Environment::unset(std::string_view name) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = variables_.find(name); it != variables_.end()) {
            variables_.erase(it);
        }
    }
    didUnset(name);
}

} // namespace wrenfold::platform
