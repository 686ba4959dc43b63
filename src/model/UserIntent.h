#pragma once

#include "model/RawValueTable.h"
#include "model/WindowID.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace wrenfold {

// What a chip, a chip menu or the debug console asks of one window, without the window. Raw values are the
// case names; they are what feedback entries record and logs print.
enum class UserIntentAction { toggle, activate, minimize, hide, close, quit, newWindow };

inline constexpr RawValueTable<UserIntentAction, 7> kUserIntentActionRawValues{
    {"toggle", "activate", "minimize", "hide", "close", "quit", "newWindow"}};

constexpr std::string_view rawValue(UserIntentAction action) {
    return kUserIntentActionRawValues.rawValue(action);
}

// A user intent on one window. Toggle is a chip click: bring the window forward, or minimize it when it is
// already in front.
struct UserIntent {
    UserIntentAction action = UserIntentAction::toggle;
    WindowID windowID;

    bool operator==(const UserIntent&) const = default;
    std::size_t hashValue() const;
};

} // namespace wrenfold

template <> struct std::hash<wrenfold::UserIntent> {
    std::size_t operator()(const wrenfold::UserIntent& intent) const { return intent.hashValue(); }
};
