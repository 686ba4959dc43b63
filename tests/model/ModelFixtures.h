#pragma once

#include "model/VuzeSnapshot.h"
#include "model/WindowRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold::testing {

// A real window "cgw-<number>" of an application, grouped on its own unless a group is given.
inline WindowRecord window(std::uint32_t number, std::int32_t pid, WindowStatus status,
                           std::string bundleIdentifier = "com.example.mail") {
    WindowRecord record;
    record.id = WindowID::forWindowNumber(number);
    record.appID = AppID(bundleIdentifier);
    record.pid = pid;
    record.bundleIdentifier = std::move(bundleIdentifier);
    record.title = "Window " + std::to_string(number);
    record.bounds = platform::Rect(10.0 * number, 0, 400, 300);
    record.status = status;
    record.windowNumber = number;
    record.isOnDesktop = status != WindowStatus::minimized && status != WindowStatus::hidden;
    record.groupID = record.id.rawValue;
    return record;
}

// An application-level fallback record: "app-<bundle>" or, without a bundle identifier,
// "app-unbundled-<pid>".
inline WindowRecord fallback(std::int32_t pid, std::optional<std::string> bundleIdentifier,
                             std::string name) {
    WindowRecord record;
    record.id = bundleIdentifier ? WindowID::fallback(*bundleIdentifier) : WindowID::unbundledFallback(pid);
    record.appID = AppID(bundleIdentifier.value_or(name));
    record.pid = pid;
    record.bundleIdentifier = std::move(bundleIdentifier);
    record.title = std::move(name);
    record.status = WindowStatus::inactive;
    record.groupID = record.id.rawValue;
    return record;
}

// A snapshot holding the records in the given order.
inline VuzeSnapshot snapshotOf(const std::vector<WindowRecord>& records) {
    VuzeSnapshot snapshot;
    for (const WindowRecord& record : records) {
        snapshot.windows.insert_or_assign(record.id, record);
        snapshot.orderedWindowIDs.push_back(record.id);
    }
    return snapshot;
}

} // namespace wrenfold::testing
