#include "platform/Accessibility.h"

#include <functional>

namespace wrenfold::platform {

AXError AXElement::setMessagingTimeout(float seconds) {
    if (!(seconds >= 0))
        return AXError::illegalArgument;
    messagingTimeout_ = seconds;
    return AXError::success;
}

std::size_t AXElement::hash() const {
    std::size_t seed = std::hash<std::uint64_t>{}(object_);
    const auto mix = [&seed](std::size_t value) {
        seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    mix(std::hash<Pid>{}(pid_));
    mix(static_cast<std::size_t>(kind_));
    mix(part_);
    return seed;
}

AXValue AXValue::elements(const std::vector<AXElement>& elements) {
    AXValueArray array;
    array.reserve(elements.size());
    for (const auto& element : elements)
        array.emplace_back(element);
    return AXValue(std::move(array));
}

std::optional<double> AXValue::number() const {
    if (const auto* b = getIf<bool>())
        return *b ? 1.0 : 0.0;
    if (const auto* i = getIf<std::int64_t>())
        return static_cast<double>(*i);
    if (const auto* d = getIf<double>())
        return *d;
    return std::nullopt;
}

std::optional<bool> AXValue::boolValue() const {
    if (const auto value = number())
        return *value != 0;
    return std::nullopt;
}

std::optional<std::vector<AXElement>> AXValue::elementList() const {
    const auto* array = getIf<AXValueArray>();
    if (!array)
        return std::nullopt;
    std::vector<AXElement> elements;
    elements.reserve(array->size());
    for (const auto& item : *array) {
        const auto* element = item.element();
        if (!element)
            return std::nullopt;
        elements.push_back(*element);
    }
    return elements;
}

} // namespace wrenfold::platform
