#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace wrenfold::platform {

// What one application asks its launcher entry to show, as the launcher-entry protocol carries it.
struct LauncherEntryState {
    std::int64_t count = 0;
    bool countVisible = false;
    bool urgent = false;

    bool operator==(const LauncherEntryState&) const = default;
};

// The badge text a launcher entry shows: its count when visible and positive, a dot when it only asks for
// attention; none otherwise.
std::optional<std::string> launcherBadgeText(const LauncherEntryState& state);
// The desktop-file id of an "application://ID.desktop" address; none for anything else.
std::optional<std::string> launcherEntryApplicationId(std::string_view uri);

// The badges applications publish for their launcher entries, by desktop-file id (the bundle identifier).
class LauncherBadges {
public:
    virtual ~LauncherBadges() = default;
    // Safe from any thread.
    virtual std::map<std::string, std::string> badges() const = 0;
};

} // namespace wrenfold::platform
