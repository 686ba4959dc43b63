#pragma once

#include "platform/Accessibility.h"
#include "platform/Geometry.h"
#include "platform/InternedText.h"
#include "platform/Processes.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

// How a window's "AXTitle" read came out: a trimmed, non-empty title; no title at all; or a failed read.
class AXWindowTitleRead {
public:
    enum class Kind { value, unread, empty };

    // `text` must already be trimmed and non-empty.
    static AXWindowTitleRead value(std::string text) {
        return AXWindowTitleRead(Kind::value, std::move(text), {});
    }
    static AXWindowTitleRead unread(platform::AXError error) {
        return AXWindowTitleRead(Kind::unread, {}, error);
    }
    static AXWindowTitleRead empty() { return AXWindowTitleRead(Kind::empty, {}, {}); }

    Kind kind() const { return kind_; }
    // The title of a `value` read; nothing for the other kinds.
    std::optional<std::string> text() const;
    // The error of an `unread` read; nothing for the other kinds.
    std::optional<platform::AXError> error() const;

    bool operator==(const AXWindowTitleRead&) const = default;

private:
    AXWindowTitleRead(Kind kind, std::string text, platform::AXError error)
        : kind_(kind), error_(error), text_(std::move(text)) {}

    // The two enumerations side by side: one padding less in every read window.
    Kind kind_;
    platform::AXError error_;
    std::string text_;
};

// One Accessibility window as read.
struct AXWindowSnapshot {
    platform::Pid pid = 0;
    std::optional<platform::WindowNumber> windowNumber; // absent when no route gave a non-zero number
    AXWindowTitleRead titleRead = AXWindowTitleRead::empty();
    std::optional<platform::Rect>
        bounds; // Accessibility coordinates; absent unless position and size were read
    // Trimmed, never blank. Interned: every read of every window holds them, from a handful of values.
    std::optional<platform::InternedText> role;
    std::optional<platform::InternedText> subrole;
    bool isMinimized = false;
    bool isFocusedWindow = false;
    platform::AXElement element;
    std::optional<bool> isMinimizedRead; // "AXMinimized" as read, when it was a number

    bool operator==(const AXWindowSnapshot&) const = default;
};

// An application's windows in the order it lists them, or the error that kept them from being read (the code
// 0 when the answer was not a list of elements).
using AXWindowReadResult = std::expected<std::vector<AXWindowSnapshot>, platform::AXError>;

} // namespace wrenfold
