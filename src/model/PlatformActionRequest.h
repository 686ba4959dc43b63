#pragma once

#include "model/RawValueTable.h"
#include "model/WindowID.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace wrenfold {

// What the action executor is to do. Raw values equal the case names and are how a kind is encoded.
enum class ActionKind { activateWindow, minimizeWindow, closeWindow, hideApp, quitApp, newWindow };

inline constexpr RawValueTable<ActionKind, 6> kActionKindRawValues{
    {"activateWindow", "minimizeWindow", "closeWindow", "hideApp", "quitApp", "newWindow"}};

constexpr std::string_view rawValue(ActionKind kind) {
    return kActionKindRawValues.rawValue(kind);
}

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
