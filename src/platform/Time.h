#pragma once

#include <compare>
#include <string>

namespace wrenfold::platform {

// Durations and uptime instants in seconds, as the callers reason about them.
using TimeInterval = double;

// A wall-clock instant: seconds since 1970-01-01T00:00:00Z. Used only where a value is logged or persisted.
struct Date {
    double secondsSince1970 = 0;

    TimeInterval timeIntervalSince(Date other) const { return secondsSince1970 - other.secondsSince1970; }
    Date addingTimeInterval(TimeInterval interval) const { return Date{secondsSince1970 + interval}; }
    auto operator<=>(const Date&) const = default;

    // ISO 8601 in UTC, e.g. "2026-12-12T10:04:05.123Z" (withMilliseconds) or "2026-12-12T10:04:05Z".
    std::string iso8601(bool withMilliseconds) const;
};

} // namespace wrenfold::platform
