#pragma once

#include "platform/PropertyValue.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace wrenfold::platform {

// One write to a domain, kept as the change it is so that storage can replay it onto what another process
// wrote in the meantime.
struct SetDomainKey {
    std::string key;
    PropertyValue value;
};
struct RemoveDomainKey {
    std::string key;
};
struct ReplaceDomain {
    PropertyDictionary values;
};
struct RemoveDomain {};
using DomainChange = std::variant<SetDomainKey, RemoveDomainKey, ReplaceDomain, RemoveDomain>;

// Applies `change` to a domain's values (nothing: the domain does not exist).
void applyDomainChange(const DomainChange& change, std::optional<PropertyDictionary>& values);

// The user's defaults: a standard domain with registered defaults that reads fall through to (never
// persisted), plus named persistent domains. Safe to use from any thread.
class UserDefaults {
public:
    explicit UserDefaults(std::string standardDomain);
    virtual ~UserDefaults() = default;
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    const std::string& standardDomain() const { return standardDomain_; }

    // The stored value, else the registered default, else nothing.
    std::optional<PropertyValue> object(std::string_view key) const;
    void set(std::string_view key, PropertyValue value);
    void remove(std::string_view key);
    // Adds to (and overrides) the registered defaults.
    void registerDefaults(const PropertyDictionary& defaults);

    // Coercing reads, as the platform's defaults do them: absent or unconvertible gives false / 0 / 0.0.
    bool boolForKey(std::string_view key) const;
    std::int64_t integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    // Typed reads: the value only when it has that type (a string read also converts numbers, as the
    // platform's does).
    std::optional<std::string> stringForKey(std::string_view key) const;
    std::optional<Bytes> dataForKey(std::string_view key) const;
    std::optional<PropertyArray> arrayForKey(std::string_view key) const;
    std::optional<PropertyDictionary> dictionaryForKey(std::string_view key) const;

    // A named domain: nothing when it does not exist, an empty dictionary when it exists and is empty.
    std::optional<PropertyDictionary> persistentDomain(std::string_view name) const;
    void setPersistentDomain(PropertyDictionary values, std::string_view name);
    void removePersistentDomain(std::string_view name);

    // Returns once every change made so far is in storage; storage that stores each change as it is made
    // has nothing to wait for.
    virtual void flush() {}

protected:
    // Reads a domain from storage: nothing when it is absent.
    virtual std::optional<PropertyDictionary> loadDomain(std::string_view name) const = 0;
    // Persists one change, which it may keep. `values` is the domain with the change already applied; storage
    // that holds what other writers stored since it was read replaces it with the merged domain it now keeps.
    virtual void storeDomain(std::string_view name, DomainChange change,
                             std::optional<PropertyDictionary>& values) = 0;
    // Lets storage that stores later replace a loaded domain with what it now keeps; an unloaded domain is
    // left to be read when first used.
    void updateLoadedDomain(std::string_view name,
                            const std::function<void(std::optional<PropertyDictionary>&)>& update);

private:
    struct Domain {
        bool loaded = false;
        std::optional<PropertyDictionary> values;
    };
    Domain& domainLocked(std::string_view name) const;
    void changeLocked(std::string_view name, DomainChange change);

    std::string standardDomain_;
    mutable std::recursive_mutex mutex_;
    mutable std::map<std::string, Domain, std::less<>> domains_;
    PropertyDictionary registered_;
};

} // namespace wrenfold::platform
