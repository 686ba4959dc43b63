#pragma once

#include "platform/Time.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace wrenfold::platform {

class PropertyValue;
using PropertyArray = std::vector<PropertyValue>;
using PropertyDictionary = std::map<std::string, PropertyValue, std::less<>>;
using Bytes = std::vector<std::uint8_t>;

// A typed settings value. Types are kept apart exactly: true is a bool, 1 an integer, 1.0 a double.
class PropertyValue {
public:
    using Storage =
        std::variant<bool, std::int64_t, double, std::string, Bytes, Date, PropertyArray, PropertyDictionary>;

    PropertyValue() : storage_(false) {}
    PropertyValue(bool value) : storage_(value) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    PropertyValue(T value) : storage_(static_cast<std::int64_t>(value)) {}
    PropertyValue(double value) : storage_(value) {}
    PropertyValue(const char* value) : storage_(std::string(value)) {}
    PropertyValue(std::string value) : storage_(std::move(value)) {}
    PropertyValue(Bytes value) : storage_(std::move(value)) {}
    PropertyValue(Date value) : storage_(value) {}
    PropertyValue(PropertyArray value) : storage_(std::move(value)) {}
    PropertyValue(PropertyDictionary value) : storage_(std::move(value)) {}

    const Storage& storage() const { return storage_; }

    template <class T> bool is() const { return std::holds_alternative<T>(storage_); }
    // The value when it has exactly type T.
    template <class T> const T* getIf() const { return std::get_if<T>(&storage_); }

    bool operator==(const PropertyValue& other) const { return storage_ == other.storage_; }

private:
    Storage storage_;
};

} // namespace wrenfold::platform
