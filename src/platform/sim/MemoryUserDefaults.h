#pragma once

#include "platform/UserDefaults.h"

namespace wrenfold::platform {

// Defaults held in memory. `storage()` is what a restart would read back, so tests can check persistence
// and seed domains.
class MemoryUserDefaults final : public UserDefaults {
public:
    using Storage = std::map<std::string, PropertyDictionary, std::less<>>;

    explicit MemoryUserDefaults(Storage storage = {}, std::string standardDomain = "com.ostrel.wrenfold.v2")
        : UserDefaults(std::move(standardDomain)), storage_(std::move(storage)) {}

    const Storage& storage() const { return storage_; }

protected:
    std::optional<PropertyDictionary> loadDomain(std::string_view name) const override;
    void storeDomain(std::string_view name, DomainChange change,
                     std::optional<PropertyDictionary>& values) override;

private:
    Storage storage_;
};

} // namespace wrenfold::platform
