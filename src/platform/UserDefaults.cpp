#include "platform/UserDefaults.h"

#include <charconv>

namespace wrenfold::platform {

UserDefaults::UserDefaults(std::string standardDomain) : standardDomain_(std::move(standardDomain)) {}

UserDefaults::Domain& UserDefaults::domainLocked(std::string_view name) const {
    auto it = domains_.find(name);
    if (it == domains_.end()) {
        it = domains_.emplace(std::string(name), Domain{}).first;
    }
    if (!it->second.loaded) {
        it->second.values = loadDomain(name);
        it->second.loaded = true;
    }
    return it->second;
}

std::optional<PropertyValue> UserDefaults::object(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Domain& domain = domainLocked(standardDomain_);
    if (domain.values) {
        if (auto it = domain.values->find(key); it != domain.values->end()) {
            return it->second;
        }
    }
    if (auto it = registered_.find(key); it != registered_.end()) {
        return it->second;
    }
    return std::nullopt;
}

void applyDomainChange(const DomainChange& change, std::optional<PropertyDictionary>& values) {
    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, SetDomainKey>) {
                if (!values) {
                    values.emplace();
                }
                values->insert_or_assign(c.key, c.value);
            } else if constexpr (std::is_same_v<T, RemoveDomainKey>) {
                if (values) {
                    values->erase(c.key);
                }
            } else if constexpr (std::is_same_v<T, ReplaceDomain>) {
                values = c.values;
            } else {
                values.reset();
            }
        },
        change);
}

void UserDefaults::changeLocked(std::string_view name, DomainChange change) {
    Domain& domain = domainLocked(name);
    applyDomainChange(change, domain.values);
    storeDomain(name, std::move(change), domain.values);
}

void UserDefaults::updateLoadedDomain(std::string_view name,
                                      const std::function<void(std::optional<PropertyDictionary>&)>& update) {
    std::lock_guard lock(mutex_);
    if (const auto it = domains_.find(name); it != domains_.end() && it->second.loaded)
        update(it->second.values);
}

void UserDefaults::set(std::string_view key, PropertyValue value) {
    std::lock_guard lock(mutex_);
    changeLocked(standardDomain_, SetDomainKey{std::string(key), std::move(value)});
}

void UserDefaults::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    const Domain& domain = domainLocked(standardDomain_);
    if (domain.values && domain.values->contains(key)) {
        changeLocked(standardDomain_, RemoveDomainKey{std::string(key)});
    }
}

void UserDefaults::registerDefaults(const PropertyDictionary& defaults) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : defaults) {
        registered_.insert_or_assign(key, value);
    }
}

namespace {
std::optional<double> parseNumber(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> numericValue(const PropertyValue& value) {
    if (auto b = value.getIf<bool>())
        return *b ? 1.0 : 0.0;
    if (auto i = value.getIf<std::int64_t>())
        return static_cast<double>(*i);
    if (auto d = value.getIf<double>())
        return *d;
    if (auto s = value.getIf<std::string>()) {
        if (*s == "YES" || *s == "true")
            return 1.0;
        if (*s == "NO" || *s == "false")
            return 0.0;
        return parseNumber(*s);
    }
    return std::nullopt;
}

std::string numberDescription(const PropertyValue& value) {
    if (auto b = value.getIf<bool>())
        return *b ? "1" : "0";
    if (auto i = value.getIf<std::int64_t>())
        return std::to_string(*i);
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *value.getIf<double>());
    return std::string(buffer, end);
}
} // namespace

bool UserDefaults::boolForKey(std::string_view key) const {
    auto value = object(key);
    auto number = value ? numericValue(*value) : std::nullopt;
    return number && *number != 0.0;
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    auto value = object(key);
    auto number = value ? numericValue(*value) : std::nullopt;
    // Converting a NaN or a double beyond the integer range is undefined: those read as unconvertible.
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (!number || !(*number >= -kLimit && *number < kLimit)) {
        return 0;
    }
    return static_cast<std::int64_t>(*number);
}

double UserDefaults::doubleForKey(std::string_view key) const {
    auto value = object(key);
    auto number = value ? numericValue(*value) : std::nullopt;
    return number.value_or(0.0);
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    auto value = object(key);
    if (!value)
        return std::nullopt;
    if (auto s = value->getIf<std::string>())
        return *s;
    if (value->is<bool>() || value->is<std::int64_t>() || value->is<double>())
        return numberDescription(*value);
    return std::nullopt;
}

std::optional<Bytes> UserDefaults::dataForKey(std::string_view key) const {
    auto value = object(key);
    if (auto d = value ? value->getIf<Bytes>() : nullptr)
        return *d;
    return std::nullopt;
}

std::optional<PropertyArray> UserDefaults::arrayForKey(std::string_view key) const {
    auto value = object(key);
    if (auto a = value ? value->getIf<PropertyArray>() : nullptr)
        return *a;
    return std::nullopt;
}

std::optional<PropertyDictionary> UserDefaults::dictionaryForKey(std::string_view key) const {
    auto value = object(key);
    if (auto d = value ? value->getIf<PropertyDictionary>() : nullptr)
        return *d;
    return std::nullopt;
}

std::optional<PropertyDictionary> UserDefaults::persistentDomain(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return domainLocked(name).values;
}

void UserDefaults::setPersistentDomain(PropertyDictionary values, std::string_view name) {
    std::lock_guard lock(mutex_);
    changeLocked(name, ReplaceDomain{std::move(values)});
}

void UserDefaults::removePersistentDomain(std::string_view name) {
    std::lock_guard lock(mutex_);
    if (domainLocked(name).values) {
        changeLocked(name, RemoveDomain{});
    }
}

} // namespace wrenfold::platform
