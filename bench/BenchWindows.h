#pragma once

#include "model/WindowRecord.h"

#include <cstdint>
#include <string>

namespace wrenfold::bench {

// The `i`-th window of a busy desktop: twenty applications in turn, each window on the desktop with its own
// number from 1000 and its own group, titled `title`.
inline WindowRecord busyWindow(int i, std::string title) {
    WindowRecord record;
    record.id = WindowID::forWindowNumber(static_cast<std::uint32_t>(1000 + i));
    record.pid = 500 + i % 20;
    record.bundleIdentifier = "com.example.app" + std::to_string(i % 20);
    record.appID = AppID(*record.bundleIdentifier);
    record.title = std::move(title);
    record.bounds = platform::Rect(10.0 * i, 20, 800, 600);
    record.windowNumber = static_cast<std::uint32_t>(1000 + i);
    record.isOnDesktop = true;
    record.groupID = record.id.rawValue;
    return record;
}

} // namespace wrenfold::bench
