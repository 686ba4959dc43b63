#pragma once

#include "platform/UserDefaults.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace wrenfold::testing {

// In-memory defaults that count writes, so tests can tell a store that rewrote its key from one that did
// not.
class CountingUserDefaults final : public platform::UserDefaults {
public:
    CountingUserDefaults() : UserDefaults("com.ostrel.wrenfold.v2") {}

    std::size_t writes() const { return writes_; }
    std::optional<platform::PropertyValue> stored(std::string_view key) const {
        const auto domain = domains_.find(standardDomain());
        if (domain == domains_.end())
            return std::nullopt;
        const auto it = domain->second.find(key);
        return it == domain->second.end() ? std::nullopt : std::optional(it->second);
    }

protected:
    std::optional<platform::PropertyDictionary> loadDomain(std::string_view name) const override {
        const auto it = domains_.find(std::string(name));
        return it == domains_.end() ? std::nullopt : std::optional(it->second);
    }
    void storeDomain(std::string_view name, platform::DomainChange,
                     std::optional<platform::PropertyDictionary>& values) override {
        ++writes_;
        if (values)
            domains_.insert_or_assign(std::string(name), *values);
        else
            domains_.erase(std::string(name));
    }

private:
    std::map<std::string, platform::PropertyDictionary> domains_;
    std::size_t writes_ = 0;
};

// A string list as the stores write it.
inline platform::PropertyValue stringList(std::initializer_list<const char*> items) {
    platform::PropertyArray array;
    for (const auto* item : items)
        array.emplace_back(item);
    return array;
}

} // namespace wrenfold::testing
