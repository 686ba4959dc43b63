#pragma once

#include "model/AppID.h"
#include "model/WindowID.h"
#include "model/WindowStatus.h"
#include "platform/Geometry.h"
#include "platform/InternedText.h"
#include "platform/SharedText.h"
#include "platform/WindowNumber.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace wrenfold {

// One window as the strip sees it. A fallback record stands for an application without a window: its id
// begins "app-", it has no bounds and no window number, and its title is the application's name.
struct WindowRecord {
    WindowID id;
    AppID appID;
    std::int32_t pid = 0;
    // Held once per process, as each of the application's records repeats it.
    std::optional<platform::InternedText> bundleIdentifier;
    std::string title;
    // The frame in screen points as last read.
    std::optional<platform::Rect> bounds;
    WindowStatus status = WindowStatus::inactive;
    std::optional<platform::WindowNumber> windowNumber;
    // Real window: its application is not hidden and it is not minimized. Fallback: its application is
    // frontmost.
    bool isOnDesktop = false;
    // The chip the window belongs to: a tab group's "tabgrp-" seat token, otherwise the record's own id.
    platform::SharedText groupID;
    std::optional<platform::InternedText> displayUUID;

    // All eleven fields in order; strings as text, bounds in standardized form (a rectangle with a negative
    // size equals its normalised form).
    friend bool operator==(const WindowRecord& a, const WindowRecord& b);
    std::size_t hashValue() const;
};

} // namespace wrenfold

template <> struct std::hash<wrenfold::WindowRecord> {
    std::size_t operator()(const wrenfold::WindowRecord& record) const { return record.hashValue(); }
};
