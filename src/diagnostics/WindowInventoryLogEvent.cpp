#include "diagnostics/WindowInventoryLogEvent.h"

namespace wrenfold {

std::string_view WindowInventoryLogEvent::name() const {
    return std::visit([](const auto& payload) { return std::decay_t<decltype(payload)>::kEventName; },
                      payload_);
}

nlohmann::json WindowInventoryLogEvent::payloadJson() const {
    return std::visit([](const auto& payload) { return nlohmann::json(payload); }, payload_);
}

} // namespace wrenfold
