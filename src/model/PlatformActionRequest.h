#pragma once

#include "model/WindowID.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace wrenfold {

// What the action executor is to do. Raw values equal the case names and are how a kind is encoded.
enum class ActionKind { activateWindow, minimizeWindow, closeWindow, hideApp, quitApp, newWindow };

std::string_view rawValue(ActionKind kind);
std::optional<ActionKind> actionKindFromRawValue(std::string_view rawValue);

struct PlatformActionRequest {
    ActionKind kind = ActionKind::activateWindow;
    // The planner always fills it with the intent's window.
    std::optional<WindowID> windowID;

    bool operator==(const PlatformActionRequest&) const = default;
    std::size_t hashValue() const;
};

} // namespace wrenfold

template <> struct std::hash<wrenfold::PlatformActionRequest> {
    std::size_t operator()(const wrenfold::PlatformActionRequest& request) const {
        return request.hashValue();
    }
};
